// fyk-synth: writes synthetic recordings with known walls.
//   fyk-synth --out <path> --version raw16|raw14|v10|v20|tcz [--points N] [--samples S]
//             [--dry N] [--shape round|trench|square] [--trench-type T] [--true-first-wave]
//             [--raw-wall-metres]
//   A raw recording carries the instrument's preset first-wave positions at the mouth;
//   --raw-wall-metres writes the mouth wall distances in metres there instead.
//   fyk-synth --seed-corpus <dir>   small files of every version, for the fuzz targets
#include "tools/synth/Synth.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QTextStream>

namespace {

// Returns 2 so that main() can pass it straight on as the exit code; 1 is kept for files that
// could not be written.
int usage()
{
    QTextStream(stderr) << "usage: fyk-synth --out <path> --version raw16|raw14|v10|v20|tcz"
                           " [--points N] [--samples S] [--dry N] [--shape round|trench|square]"
                           " [--trench-type T] [--true-first-wave] [--raw-wall-metres]\n"
                           "       fyk-synth --seed-corpus <dir>\n";
    return 2;
}

// Creates the directory if needed, then writes the whole set. A failed file does not stop the
// others, but the result is false if one of them failed.
bool writeSeedCorpus(const QString &dirPath)
{
    QDir dir(dirPath);
    if (!dir.mkpath(QStringLiteral(".")))
        return false;
    bool ok = true;
    const struct { const char *name; synth::FileVersion v; } versions[] = {
        {"raw16", synth::FileVersion::Raw16}, {"raw14", synth::FileVersion::Raw14},
        {"v10", synth::FileVersion::Ana10}, {"v20", synth::FileVersion::Ana20}};
    // Pairs of point count and samples per point. With four versions this gives twelve files, such
    // as raw16-n3-s8.fyk.
    const int shapes[][2] = {{3, 8}, {4, 16}, {2, 33}};
    for (const auto &v : versions) {
        for (const auto &shape : shapes) {
            synth::HolePlan plan = synth::smallPlan(shape[0], shape[1]);
            plan.storeTrueFirstWave = true;
            plan.fillReservedWords = true;
            const QString name = QStringLiteral("%1-n%2-s%3.fyk").arg(QLatin1String(v.name)).arg(shape[0]).arg(shape[1]);
            // The write stands left of && so that it runs even when ok is already false; the other
            // way round, the first failure would skip all later files.
            ok = synth::writeFyk(dir.filePath(name), plan, v.v) && ok;
        }
        synth::HolePlan t14 = synth::smallPlan(3, 8);
        t14.sample14 = true;
        // The sample14 plan is written for the two analysed versions only, adding v10-t14.fyk and
        // v20-t14.fyk.
        if (v.v == synth::FileVersion::Ana10 || v.v == synth::FileVersion::Ana20)
            ok = synth::writeFyk(dir.filePath(QStringLiteral("%1-t14.fyk").arg(QLatin1String(v.name))), t14, v.v) && ok;
    }
    synth::HolePlan mixed = synth::smallPlan(5, 16);
    mixed.dryCount = 2;
    ok = synth::writeFyk(dir.filePath(QStringLiteral("v20-mixed.fyk")), mixed, synth::FileVersion::Ana20) && ok;
    synth::HolePlan liar = synth::smallPlan(3, 8);
    // The header announces 5 points while the plan has 3, so a reader meets a count larger than
    // the data.
    liar.headerCountOverride = 5;
    ok = synth::writeFyk(dir.filePath(QStringLiteral("v10-count-lies.fyk")), liar, synth::FileVersion::Ana10) && ok;
    ok = synth::writeFyk(dir.filePath(QStringLiteral("v20-count-lies.fyk")), liar, synth::FileVersion::Ana20) && ok;
    synth::TczPlan tcz;
    tcz.points = 6;
    ok = synth::writeTcz(dir.filePath(QStringLiteral("sediment.tcz")), tcz) && ok;
    // The opposite case: the count says 4 while 6 points are written.
    tcz.countField = 4;
    ok = synth::writeTcz(dir.filePath(QStringLiteral("sediment-count-lies.tcz")), tcz) && ok;
    // The same plan is used again, so the false count of 4 must be taken out before the old-header
    // file is written.
    tcz.countField = -1;
    tcz.oldHeader = true;
    ok = synth::writeTcz(dir.filePath(QStringLiteral("sediment-old.tcz")), tcz) && ok;
    return ok;
}

} // namespace

// Reads all options first, then checks them, then writes one file. Exit codes are 0 for success, 1
// for a failed write and 2 for wrong usage.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString out, versionName = QStringLiteral("v20"), shapeName = QStringLiteral("round");
    synth::HolePlan plan;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // An option that needs a value but comes last matches no branch and ends in usage(). Where
        // there is a value, ++i steps over it so that the loop does not read it as an option.
        const bool hasValue = i + 1 < args.size();
        // Stays true for options without a number; toInt() sets it to false for text such as
        // "abc", which ends in usage() below.
        bool num = true;
        if (a == QLatin1String("--seed-corpus") && hasValue) {
            // Acts as soon as it is met: options before it have no effect and arguments after its
            // directory are not read.
            return writeSeedCorpus(args[++i]) ? 0 : 1;
        } else if (a == QLatin1String("--out") && hasValue) {
            out = args[++i];
        } else if (a == QLatin1String("--version") && hasValue) {
            versionName = args[++i];
        } else if (a == QLatin1String("--points") && hasValue) {
            plan.points = args[++i].toInt(&num);
        } else if (a == QLatin1String("--samples") && hasValue) {
            plan.samples = args[++i].toInt(&num);
        } else if (a == QLatin1String("--dry") && hasValue) {
            plan.dryCount = args[++i].toInt(&num);
        } else if (a == QLatin1String("--trench-type") && hasValue) {
            plan.trenchType = args[++i].toInt(&num);
        } else if (a == QLatin1String("--shape") && hasValue) {
            shapeName = args[++i];
        } else if (a == QLatin1String("--true-first-wave")) {
            plan.storeTrueFirstWave = true;
        } else if (a == QLatin1String("--raw-wall-metres")) {
            plan.rawWallInMetres = true;
        } else {
            return usage();
        }
        if (!num)
            return usage();
    }
    if (out.isEmpty())
        return usage();
    // "round" sets nothing and leaves the plan's own default shape; a name that is none of the
    // three is refused.
    if (shapeName == QLatin1String("trench"))
        plan.shape = synth::Shape::Trench;
    else if (shapeName == QLatin1String("square"))
        plan.shape = synth::Shape::SquarePile;
    else if (shapeName != QLatin1String("round"))
        return usage();

    bool ok = false;
    // Handled before parseVersion(), because this kind has its own plan and writer. Of the numeric
    // options only --points reaches it.
    if (versionName == QLatin1String("tcz")) {
        // A recording as the instrument writes it: curves inside the chart's scales, no
        // thickness picked yet.
        synth::TczPlan tcz;
        tcz.points = plan.points;
        tcz.profile = synth::TczProfile::Sediment;
        tcz.thickness = 0;
        ok = synth::writeTcz(out, tcz);
    } else {
        synth::FileVersion version;
        // An unknown version name ends here, before a file is opened for writing.
        if (!synth::parseVersion(versionName, &version))
            return usage();
        ok = synth::writeFyk(out, plan, version);
    }
    if (!ok) {
        QTextStream(stderr) << "fyk-synth: cannot write " << out << "\n";
        return 1;
    }
    // The path goes to stdout and messages go to stderr, so a script can read the output as the
    // file name.
    QTextStream(stdout) << out << "\n";
    return 0;
}
