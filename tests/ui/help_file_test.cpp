#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryDir>

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The pages named in a contents or index file (CP1251), as param "Local" values.
QSet<QString> pagesNamedIn(const QString& sitemap) {
    QStringDecoder cp1251("windows-1251");
    const QString text = cp1251(readAll(sitemap));
    QSet<QString> pages;
    static const QRegularExpression kLocal(QStringLiteral(R"(name="Local"\s+value="([^"#]+))"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (auto it = kLocal.globalMatch(text); it.hasNext();) pages << it.next().captured(1);
    return pages;
}

const QString kSources = QStringLiteral(VM_HELP_SOURCES);
const QString kHelpFile = QStringLiteral(VM_HELP_FILE);

QStringList sourcePages() {
    return QDir(kSources).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
}

// The help file the build puts beside the program is a compiled help file that a CHM reader
// opens, and holds every page of help/ as written, with the contents and the index.
TEST(HelpFileTest, HoldsEveryPageAsWritten) {
    ASSERT_TRUE(QFile::exists(kHelpFile)) << kHelpFile.toStdString();
    ASSERT_EQ(readAll(kHelpFile).left(4), QByteArray("ITSF"));

    QProcess list;
    list.start(QStringLiteral("enum_chmLib"), {kHelpFile});
    ASSERT_TRUE(list.waitForFinished(30000)) << "enum_chmLib (Debian: libchm-bin) did not run";
    ASSERT_EQ(list.exitCode(), 0);
    const QString listing = QString::fromUtf8(list.readAllStandardOutput());

    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    QProcess extract;
    extract.start(QStringLiteral("extract_chmLib"), {kHelpFile, out.path()});
    ASSERT_TRUE(extract.waitForFinished(30000));
    ASSERT_EQ(extract.exitCode(), 0);

    QStringList files = sourcePages();
    ASSERT_GE(files.size(), 10);
    files << QStringLiteral("style.css") << QStringLiteral("Help.hhc") << QStringLiteral("Help.hhk");
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(listing.contains(QStringLiteral("\t/") + name + u'\n')) << "not listed in the help file";
        const QByteArray source = readAll(kSources + u'/' + name);
        ASSERT_FALSE(source.isEmpty());
        EXPECT_EQ(readAll(out.filePath(name)), source) << "differs from help/" << name.toStdString();
    }
}

// Every page can be reached from the table of contents and is part of the project; the index
// leads only to pages that exist.
TEST(HelpFileTest, ContentsReachEveryPageAndTheIndexOnlyRealOnes) {
    const QStringList pages = sourcePages();
    const QSet<QString> all(pages.begin(), pages.end());
    EXPECT_EQ(pagesNamedIn(kSources + QStringLiteral("/Help.hhc")), all);

    const QSet<QString> indexed = pagesNamedIn(kSources + QStringLiteral("/Help.hhk"));
    EXPECT_GE(indexed.size(), 10);
    EXPECT_TRUE(all.contains(indexed)) << "the index names a page that does not exist";

    const QString project = QString::fromLatin1(readAll(kSources + QStringLiteral("/Help.hhp")));
    for (const QString& page : pages) EXPECT_TRUE(project.contains(u'\n' + page)) << page.toStdString();
}

}  // namespace
