/*
 * Applies a section edit to the shared document model while an Edit object is in scope, which
 * spans both the record change and the image rebuild. The two zeroing calls share one routine that
 * receives the model's method as a member pointer and rebuilds one direction; deleting and pasting
 * rebuild all of them.
 */
#include "core/SectionEdits.h"

#include "core/CurrentFileInfo.h"

namespace SectionEdits {

namespace {

using Zeroing = void (CurrentFileInfo::*)(int, int, int, bool);

void zeroDirection(int direction, Zeroing zero)
{
    CurrentFileInfo *model = CurrentFileInfo::instance();
    if (!model->fileHeader() || direction < 0 || direction > 3)
        return;
    CurrentFileInfo::Edit edit(true);
    (model->*zero)(direction, 0, model->groupCount() - 1, true);
    model->buildImage(direction);
}

} // namespace

void zeroFront(int direction)
{
    zeroDirection(direction, &CurrentFileInfo::zeroFront);
}

void zeroEnd(int direction)
{
    zeroDirection(direction, &CurrentFileInfo::zeroEnd);
}

bool deleteGroups(int first, int last)
{
    CurrentFileInfo *model = CurrentFileInfo::instance();
    CurrentFileInfo::Edit edit(true);
    if (!model->deleteGroups(first, last))
        return false;
    model->buildAllImages();
    return true;
}

bool pasteGroups(int position)
{
    CurrentFileInfo *model = CurrentFileInfo::instance();
    if (!model->fileHeader())
        return false;
    // Success is judged by the record count: if the paste leaves it unchanged, the images are not
    // rebuilt.
    const int count = model->groupCount();
    CurrentFileInfo::Edit edit(true);
    model->pasteGroups(position);
    if (model->groupCount() == count)
        return false;
    model->buildAllImages();
    return true;
}

} // namespace SectionEdits
