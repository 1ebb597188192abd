// The sources are CMake targets that depend on each other in one direction
// (the graph below, as README draws it): a file includes headers of its own
// target and of the targets it depends on, never of one above or beside it.
// Graphics stay out of the targets the executable starts with, widgets out of
// all but ui.

#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

using Graph = QMap<QString, QStringList>;

// Each target and the targets it links directly.
const Graph& Drawn() {
    // Compared whole with what ReadBuild finds, so a target added to or dropped from a
    // CMakeLists.txt, or a link list written in another order, fails TheBuildLinksTheDrawnGraph
    // until this map is changed to match.
    static const Graph graph = {
        {"core", {}},
        {"platform", {"core"}},
        {"settings", {"platform"}},
        {"theme", {"settings"}},
        {"update", {"settings"}},
        {"request", {"settings"}},
        {"dds", {"platform"}},
        {"dds_bitmap", {"dds"}},
        {"engine_files", {"request", "dds"}},
        {"engine", {"request", "dds", "engine_files"}},
        {"engine_image", {"engine"}},
        {"engine_resample", {"core"}},
        {"engine_thumbnail", {"dds", "engine_files"}},
        {"draw", {"engine_image"}},
        {"cli", {"request"}},
        {"ui", {"draw", "theme", "update"}},
        {"app", {"cli"}},
    };
    return graph;
}

// Headers without a source file of their own name, and the target that defines
// what they declare (any other belongs to the target named like its folder).
const QMap<QString, QString>& HeaderOwners() {
    // Without this entry OwnerOf would give engine/Steps.h to the folder target engine; with it,
    // the planted include of Steps.h in LevelThumbnail.cpp resolves to engine_image, which
    // engine_thumbnail does not reach.
    static const QMap<QString, QString> owners = {{"engine/Steps.h", "engine_image"}};
    return owners;
}

// What the build files say: every target's files ("engine/Pipeline") and the
// targets it links.
struct Build {
    // Keyed by folder and source name without .cpp, as tarvix_layer lists them, so a header whose
    // base name matches a listed source is given the same target.
    QMap<QString, QString> targetOf; // "engine/Pipeline" -> "engine"
    Graph links;
};

// Only the CMakeLists.txt directly inside each first-level folder of src is read; a folder without
// one adds nothing, and CMake comments are cut before matching so a commented-out source or link
// does not count.
Build ReadBuild(const QString& src) {
    static const QRegularExpression layer(R"(tarvix_layer\((\w+)([^)]*)\))");
    // Only PUBLIC links of tarvix_ targets are matched; a link written with another keyword stays
    // out of links.
    static const QRegularExpression link(
        R"(target_link_libraries\(tarvix_(\w+)\s+PUBLIC([^)]*)\))");
    static const QRegularExpression comment(R"(#[^\n]*)");
    Build build;
    for (const QString& folder : QDir(src).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(src + "/" + folder + "/CMakeLists.txt");
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(file.readAll()).remove(comment);
        for (auto it = layer.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            // operator[] inserts an empty list, so a target that links nothing, like core, still
            // appears and matches its empty entry in Drawn.
            build.links[m.captured(1)];
            // Tokens not ending in .cpp are skipped; chopped(4) drops the extension, so
            // Pipeline.cpp in folder engine becomes engine/Pipeline.
            for (const QString& source : m.captured(2).split(QRegularExpression("\\s+")))
                if (source.endsWith(".cpp"))
                    build.targetOf.insert(folder + "/" + source.chopped(4), m.captured(1));
        }
        for (auto it = link.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            // Libraries without the tarvix_ prefix are skipped; mid(7) removes the seven-letter
            // prefix, turning tarvix_dds into dds, and appending keeps the written order that the
            // equality test compares.
            for (const QString& dep : m.captured(2).split(QRegularExpression("\\s+")))
                if (dep.startsWith("tarvix_")) build.links[m.captured(1)] << dep.mid(7);
        }
    }
    return build;
}

QString OwnerOf(const Build& build, const QString& file) {
    const QString base = file.left(file.lastIndexOf('.'));
    if (build.targetOf.contains(base)) return build.targetOf.value(base);
    if (HeaderOwners().contains(file)) return HeaderOwners().value(file);
    return file.section('/', 0, 0);
}

// Depth-first search with an explicit stack; from equal to to returns true at once, so a file may
// include headers of its own target. The seen set keeps a shared dependency such as dds, reached
// through both engine and engine_files, from being walked twice. Example: ui reaches core through
// draw, engine_image, engine, request, settings and platform.
bool Reaches(const Graph& graph, const QString& from, const QString& to) {
    QSet<QString> seen;
    QStringList pending{from};
    while (!pending.isEmpty()) {
        const QString at = pending.takeLast();
        if (at == to) return true;
        for (const QString& next : graph.value(at))
            if (!seen.contains(next)) {
                seen.insert(next);
                pending << next;
            }
    }
    return false;
}

struct Include {
    QString file; // relative to src/
    int line;
    QString target; // what stands between the quotes or angle brackets
    bool quoted;
};

QList<Include> SourceIncludes(const QString& root) {
    // Allows spaces before and after the hash; group 1 is the opening quote or angle bracket,
    // group 2 the path.
    static const QRegularExpression pattern(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    QList<Include> includes;
    QDirIterator it(root, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "cannot read " << path.toStdString();
            continue;
        }
        QTextStream in(&file);
        int number = 0;
        while (!in.atEnd()) {
            const QString text = in.readLine();
            ++number;
            const auto match = pattern.match(text);
            if (match.hasMatch())
                includes.append({path.mid(root.size() + 1), number, match.captured(2),
                                 match.captured(1) == "\""});
        }
    }
    return includes;
}

// Every include of the tree at src that goes against the drawn graph.
QStringList WrongIncludes(const QString& src) {
    const Build build = ReadBuild(src);
    QStringList wrong;
    for (const Include& inc : SourceIncludes(src)) {
        // Angle-bracket includes are library headers and are checked by
        // GraphicsOnlyInTheDrawingAndWindowLayers instead.
        if (!inc.quoted) continue;
        // The included path is resolved as written, relative to src, so an include such as
        // "Icons.h" without its folder gets no graph target and is reported.
        const QString from = OwnerOf(build, inc.file), to = OwnerOf(build, inc.target);
        const QString where =
            QStringLiteral("%1:%2 includes %3").arg(inc.file).arg(inc.line).arg(inc.target);
        if (!Drawn().contains(from) || !Drawn().contains(to))
            wrong << where + " (no target of the graph)";
        else if (!Reaches(Drawn(), from, to))
            wrong << where + QStringLiteral(" (%1 does not depend on %2)").arg(from, to);
    }
    return wrong;
}

// Headers of QtGui and QtWidgets that this program uses or might reach for.
bool IsGuiHeader(const QString& h) {
    // Matched by exact include name or the QtGui/ prefix; a header in neither form is not checked.
    static const QSet<QString> names = {
        "QColor",        "QFont",           "QFontDatabase", "QFontInfo", "QFontMetrics",
        "QFontMetricsF", "QGuiApplication", "QIcon",         "QImage",    "QImageReader",
        "QImageWriter",  "QPainter",        "QPainterPath",  "QPixmap",   "QPolygon",
        "QRawFont",      "QTransform",      "QPen",          "QBrush",    "QScreen",
    };
    return h.startsWith("QtGui/") || names.contains(h);
}

bool IsWidgetsHeader(const QString& h) {
    static const QSet<QString> names = {
        "QApplication", "QWidget",   "QDialog",      "QMainWindow", "QMenuBar",     "QMessageBox",
        "QLabel",       "QComboBox", "QLineEdit",    "QPushButton", "QMenu",        "QToolBar",
        "QStatusBar",   "QCheckBox", "QProgressBar", "QFileDialog", "QColorDialog", "QFontDialog",
        "QSpinBox",     "QSlider",   "QTreeWidget",  "QToolButton",
    };
    return h.startsWith("QtWidgets/") || names.contains(h);
}

const QString kSource = QStringLiteral(TARVIX_SOURCE_DIR "/src");

} // namespace

TEST(Layering, TheBuildLinksTheDrawnGraph) {
    const Build build = ReadBuild(kSource);
    ASSERT_GT(build.targetOf.size(), 80); // the tree was found
    // QMap equality compares the keys and each ordered list, so both missing and extra links fail.
    EXPECT_EQ(build.links, Drawn());
}

TEST(Layering, IncludesFollowTheGraph) {
    const QStringList wrong = WrongIncludes(kSource);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
}

// The check itself: an include planted against the graph, sideways between the
// engine's libraries or upwards between folders, is found.
TEST(Layering, APlantedWrongIncludeIsFound) {
    const struct {
        const char* file;
        const char* include;
        const char* why;
    } cases[] = {
        {"engine/ImageFile.cpp", "engine/Pipeline.h", "engine_files does not depend on engine"},
        {"engine/LevelThumbnail.cpp", "engine/Steps.h",
         "engine_thumbnail does not depend on engine_image"},
        {"engine/Pipeline.cpp", "engine/WholePicture.h", "engine does not depend on engine_image"},
        {"dds/DdsReader.cpp", "request/Naming.h", "dds does not depend on request"},
        {"cli/CliRun.cpp", "ui/Icons.h", "cli does not depend on ui"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.include);
        // A fresh copy for each case keeps earlier planted lines out of the count of one finding.
        QTemporaryDir copy;
        QDirIterator it(kSource, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // mid keeps the leading slash, so the copy mirrors the tree, including each
            // CMakeLists.txt that ReadBuild needs.
            const QString to = copy.path() + path.mid(kSource.size());
            QDir().mkpath(QFileInfo(to).path());
            ASSERT_TRUE(QFile::copy(path, to));
        }
        const QString planted = copy.path() + "/" + c.file;
        QByteArray text = tarvix::test::ReadBytes(planted);
        ASSERT_FALSE(text.isEmpty());
        text.prepend(QByteArray("#include \"") + c.include + "\"\n");
        // Makes the copy writable whatever permissions it came with, so WriteBytes can replace it.
        QFile::setPermissions(planted, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        ASSERT_TRUE(tarvix::test::WriteBytes(planted, text));
        const QStringList wrong = WrongIncludes(copy.path());
        // Exactly one finding shows the untouched files add none and the planted line is the one
        // caught.
        ASSERT_EQ(wrong.size(), 1) << wrong.join('\n').toStdString();
        EXPECT_TRUE(wrong[0].startsWith(QStringLiteral("%1:1 includes %2").arg(c.file, c.include)))
            << wrong[0].toStdString();
        EXPECT_TRUE(wrong[0].contains(c.why)) << wrong[0].toStdString();
    }
}

TEST(Layering, GraphicsOnlyInTheDrawingAndWindowLayers) {
    // The owner here is the first folder, not the target, so every engine library counts as engine
    // and may use neither list. A widgets header is tested first and is allowed only in ui; other
    // graphics headers are also allowed in draw.
    for (const Include& inc : SourceIncludes(kSource)) {
        if (inc.quoted) continue;
        const QString from = inc.file.section('/', 0, 0);
        const std::string where = inc.file.toStdString() + ":" + std::to_string(inc.line) +
                                  " includes <" + inc.target.toStdString() + ">";
        if (IsWidgetsHeader(inc.target)) {
            EXPECT_EQ(from, "ui") << where;
        } else if (IsGuiHeader(inc.target)) {
            EXPECT_TRUE(from == "draw" || from == "ui") << where;
        }
    }
}
