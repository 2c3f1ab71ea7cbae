/*
 * Answers automation requests from the knobs and logs each one. createApplication makes the root
 * object, and every object reached from it through subObject shares the same log, so the whole
 * tree writes into one ordered list. Knobs are read at each request, so a change applies from the
 * next access on. Install registers a factory for such roots under a ProgID, and its destructor
 * puts the built-in server back.
 */
#include "RecordingWordServer.h"

#include "platform/office/AutomationRegistry.h"
#include "platform/office/ComThreadScope.h"
#include "platform/office/WordApplication.h"

#include <QMutexLocker>

#include <stdexcept>

namespace {

class RecordingObject : public AutomationDispatch
{
public:
    RecordingObject(std::shared_ptr<RecordingWordLog> log, QString kind, QString name)
        : m_log(std::move(log))
        , m_kind(std::move(kind))
        , m_name(std::move(name))
    {
    }

    QString kind() const override { return m_kind; }
    QString name() const { return m_name; }

    // Done with the object left unset means the member is known but yields nothing; Unknown means
    // the member is not recognised, which happens only while building is off. The request is
    // logged in either case, before the answer is chosen.
    AutomationAnswer subObject(const AutomationMember &member, const QVariantList &args,
                               AutomationDispatchPtr *object) override
    {
        record(QStringLiteral("sub"), member, args);
        const RecordingWordLog::Knobs &k = m_log->knobs;
        QString kind;
        bool yields = true;
        if (member.is("documents")) {
            kind = QStringLiteral("Documents");
            yields = k.documents;
        } else if (member.is("activedocument")) {
            kind = QStringLiteral("Document");
            yields = k.activeDocument;
        } else if (member.is("open")) {
            kind = QStringLiteral("Document");
        } else if (member.is("bookmarks")) {
            kind = QStringLiteral("Bookmark");
            // The first argument is the bookmark's name; a name listed as missing gives no object.
            yields = !k.missingBookmarks.contains(args.value(0).toString());
        } else if (member.is("range")) {
            kind = QStringLiteral("Range");
            yields = k.range;
        } else if (member.is("inlineshapes")) {
            kind = QStringLiteral("InlineShapes");
            yields = k.shapes;
        } else if (member.is("addpicture")) {
            kind = QStringLiteral("InlineShape");
            yields = k.picture;
        } else if (member.is("tables")) {
            kind = QStringLiteral("Table");
            yields = k.table;
        } else if (member.is("cell")) {
            kind = QStringLiteral("Cell");
        } else if (member.is("rows")) {
            kind = QStringLiteral("Rows");
        } else if (member.is("paragraphformat")) {
            kind = QStringLiteral("ParagraphFormat");
        } else if (k.building) {
            // The kind is the signature up to its parenthesis and the name carries the actual
            // arguments: "Borders(int)" called with 3 gives kind "Borders" and name "Borders(3)".
            kind = QString::fromLatin1(member.signature.left(member.signature.indexOf('('))).trimmed();
            const QString name = args.isEmpty() ? QString::fromLatin1(member.signature)
                                                : kind + QLatin1Char('(') + argumentText(args) + QLatin1Char(')');
            if (!k.withheld.contains(member.name))
                *object = std::make_shared<RecordingObject>(m_log, kind, name);
            return AutomationAnswer::Done;
        } else {
            return AutomationAnswer::Unknown;
        }
        // A withheld name wins over the knobs above, so it also works for members without a knob
        // of their own, such as "rows".
        yields = yields && !k.withheld.contains(member.name);
        // Here the name is built from the kind, not the member: "Tables" with 1 is logged later as
        // "Table(1)", and a range without arguments as "Range()".
        if (yields)
            *object = std::make_shared<RecordingObject>(m_log, kind, kind + QLatin1Char('(') + argumentText(args) + QLatin1Char(')'));
        return AutomationAnswer::Done;
    }

    AutomationAnswer call(const AutomationMember &member, const QVariantList &args, QVariant *result) override
    {
        // Taken before the line is logged, so an onLine callback for this call already sees the
        // depth.
        if (member.is("quit"))
            m_log->comDepthAtQuit = ComThreadScope::depth();
        record(QStringLiteral("call"), member, args);
        // Thrown after logging, so the failing call is still the last line this object wrote.
        if (!m_log->knobs.throwOn.isEmpty() && member.is(m_log->knobs.throwOn.constData()))
            throw std::runtime_error("server failure");
        // The two save members are decided first, so an entry for them in answers has no effect. A
        // call that matches nothing leaves result untouched and still reports Done.
        if (member.is("saveas"))
            *result = m_log->knobs.saveResult;
        else if (member.is("save"))
            *result = true;
        else if (m_log->knobs.answers.contains(member.name))
            *result = m_log->knobs.answers.value(member.name);
        return AutomationAnswer::Done;
    }

    AutomationAnswer get(const AutomationMember &member, QVariant *value) override
    {
        record(QStringLiteral("get"), member, {});
        if (member.is("width"))
            *value = m_log->knobs.pictureWidth;
        else if (member.is("height"))
            *value = m_log->knobs.pictureHeight;
        // Checked after the picture sizes, so an answer for "width" or "height" replaces them.
        if (m_log->knobs.answers.contains(member.name))
            *value = m_log->knobs.answers.value(member.name);
        return AutomationAnswer::Done;
    }

    // The value is logged but not kept: a later get of the same member does not return it.
    AutomationAnswer set(const AutomationMember &member, const QVariant &value) override
    {
        record(QStringLiteral("set"), member, {value});
        return AutomationAnswer::Done;
    }

private:
    // Joins arguments with commas. An object argument becomes its name in angle brackets, such as
    // "<Range()>"; an object of another class has no such name and is written by its kind.
    static QString argumentText(const QVariantList &args)
    {
        QStringList parts;
        for (const QVariant &arg : args) {
            if (const AutomationDispatchPtr object = AutomationDispatch::fromVariant(arg)) {
                const auto *recorded = dynamic_cast<const RecordingObject *>(object.get());
                parts << QLatin1Char('<') + (recorded ? recorded->name() : object->kind()) + QLatin1Char('>');
            } else {
                parts << arg.toString();
            }
        }
        return parts.join(QLatin1Char(','));
    }

    // Setting "Text" to abc on a range gives "Range() set Text abc"; without arguments the line
    // ends after the signature.
    void record(const QString &access, const AutomationMember &member, const QVariantList &args)
    {
        QString line = m_name + QLatin1Char(' ') + access + QLatin1Char(' ') + QString::fromLatin1(member.signature);
        if (!args.isEmpty())
            line += QLatin1Char(' ') + argumentText(args);
        m_log->append(line);
    }

    // Shared by all objects of the tree, so the log lives as long as any of them.
    std::shared_ptr<RecordingWordLog> m_log;
    QString m_kind;
    QString m_name;
};

}

QStringList RecordingWordLog::lines() const
{
    QMutexLocker lock(&m_mutex);
    return m_lines;
}

// The lock is released before the callback runs, so onLine may call lines() or clear(); under the
// non-recursive mutex that would deadlock.
void RecordingWordLog::append(const QString &line)
{
    {
        QMutexLocker lock(&m_mutex);
        m_lines.append(line);
    }
    if (onLine)
        onLine(line);
}

// Empties the lines only; the start counter and the recorded quit depth keep their values.
void RecordingWordLog::clear()
{
    QMutexLocker lock(&m_mutex);
    m_lines.clear();
}

namespace RecordingWordServer {

AutomationDispatchPtr createApplication(const std::shared_ptr<RecordingWordLog> &log)
{
    ++log->started;
    return std::make_shared<RecordingObject>(log, QStringLiteral("Application"), QStringLiteral("Application"));
}

Install::Install(const std::shared_ptr<RecordingWordLog> &log, const QString &progId)
    : m_progId(progId)
{
    // The factory holds its own reference to the log, which therefore lives at least as long as
    // the registration.
    AutomationRegistry::registerServer(progId, [log] { return createApplication(log); });
}

Install::~Install()
{
    // The order matters when progId is Word's own: unregistering after the restore would remove
    // the built-in server again.
    AutomationRegistry::unregisterServer(m_progId);
    restoreWord();
}

void unregisterWord()
{
    AutomationRegistry::unregisterServer(QString::fromLatin1(WordApplication::PROG_ID));
}

void restoreWord()
{
    AutomationRegistry::registerServer(QString::fromLatin1(WordApplication::PROG_ID), &WordApplication::create);
}

}
