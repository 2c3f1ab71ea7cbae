/*
 * Switches the application to the English catalogue for a scope and lists the texts that still
 * hold CJK characters. A scope object installs the translator and flushes the resulting events, so
 * widgets that handle the language change have done so before anyone collects texts. Collection
 * then walks a widget tree or a painted recording; both paths use the same CJK test and return one
 * line per finding.
 */
#include "common/views/Retranslation.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QWidget>

namespace retranslation {

QString EnglishScope::cataloguePath()
{
#ifdef FYK_TEST_EN_QM
    if (QFile::exists(QStringLiteral(FYK_TEST_EN_QM)))
        return QStringLiteral(FYK_TEST_EN_QM);
#endif
    return QStringLiteral(":/Resources/translations/lan_en.qm");
}

EnglishScope::EnglishScope()
{
    // When the load fails nothing is installed, and isLoaded() is how a caller learns that the
    // texts are still untranslated.
    m_loaded = m_translator.load(cataloguePath());
    if (m_loaded)
        QCoreApplication::installTranslator(&m_translator);
    deliverLanguageChange();
}

EnglishScope::~EnglishScope()
{
    // Removed here, before the member translator is destroyed, so that the delivery below can
    // still carry the change back to the widgets.
    if (m_loaded)
        QCoreApplication::removeTranslator(&m_translator);
    deliverLanguageChange();
}

void deliverLanguageChange()
{
    // A null receiver means the pending language changes of all objects; processEvents() then runs
    // what their handlers posted in turn.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCoreApplication::processEvents();
}

namespace {

QString who(const QObject *o)
{
    return QStringLiteral("%1 '%2'").arg(QLatin1String(o->metaObject()->className()), o->objectName());
}

// Both strings go into one arg() call, so a "%1" inside a checked text is not taken for a
// placeholder.
void check(QStringList &out, const QObject *o, const QString &text)
{
    if (paintrec::containsCjk(text))
        out << QStringLiteral("%1: %2").arg(who(o), text);
}

// Descends into submenus through each action's menu. QAction::toolTip() falls back to the action's
// text, so one untranslated action can give two lines.
void checkActions(QStringList &out, const QWidget *w)
{
    for (const QAction *a : w->actions()) {
        check(out, a, a->text());
        check(out, a, a->toolTip());
        if (a->menu())
            checkActions(out, a->menu());
    }
}

void checkModelHeaders(QStringList &out, const QObject *owner, const QAbstractItemModel *m)
{
    if (!m)
        return;
    for (int c = 0; c < m->columnCount(); ++c)
        check(out, owner, m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
    for (int r = 0; r < m->rowCount(); ++r)
        check(out, owner, m->headerData(r, Qt::Vertical, Qt::DisplayRole).toString());
}

void checkWidget(QStringList &out, const QWidget *w)
{
    if (w->isWindow())
        check(out, w, w->windowTitle());
    check(out, w, w->toolTip());
    check(out, w, w->statusTip());
    if (auto *l = qobject_cast<const QLabel *>(w))
        check(out, w, l->text());
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        check(out, w, b->text());
    if (auto *g = qobject_cast<const QGroupBox *>(w))
        check(out, w, g->title());
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        check(out, w, e->placeholderText());
    if (auto *c = qobject_cast<const QComboBox *>(w))
        for (int i = 0; i < c->count(); ++i)
            check(out, w, c->itemText(i));
    if (auto *t = qobject_cast<const QTabWidget *>(w))
        for (int i = 0; i < t->count(); ++i)
            check(out, w, t->tabText(i));
    if (auto *v = qobject_cast<const QAbstractItemView *>(w))
        checkModelHeaders(out, w, v->model());
    checkActions(out, w);
}

} // namespace

QStringList cjkTexts(QWidget *root)
{
    QStringList out;
    if (!root)
        return out;
    checkWidget(out, root);
    // findChildren() descends through all levels but leaves out root itself, hence the separate
    // call above.
    for (const QWidget *w : root->findChildren<QWidget *>())
        if (!qobject_cast<const QHeaderView *>(w)) // read through its view's model
            checkWidget(out, w);
    return out;
}

QStringList cjkTexts(const paintrec::Recording &recording)
{
    QStringList out;
    for (const paintrec::Item &t : recording.texts())
        if (paintrec::containsCjk(t.text))
            out << QStringLiteral("painted at (%1, %2): %3").arg(t.baseline.x()).arg(t.baseline.y()).arg(t.text);
    return out;
}

} // namespace retranslation
