/*
 * Holds the one notifier of the process and passes queued announcements to the model.
 */
#include "DocumentNotifier.h"

#include "CurrentFileInfo.h"

DocumentNotifier *DocumentNotifier::instance()
{
    static DocumentNotifier notifier;
    return &notifier;
}

void DocumentNotifier::announcePending()
{
    CurrentFileInfo::instance()->announceQueued();
}
