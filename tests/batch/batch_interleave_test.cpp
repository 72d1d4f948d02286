#include "list/list_commands.h"
#include "tests/batch/batch_fixture.h"

namespace vm::test {
namespace {

// Commands the person runs while the run waits between pictures. Pictures a to e are 10 to 50
// pixels wide, so each output tells which one it came from.
class BatchInterleaveTest : public BatchTest {
public:
    using BatchTest::dialogs_;
    using BatchTest::ws_;

    QString pic(char letter) const { return pictures_[letter - 'a']; }

    void add(const QString& picture) {
        dialogs_.openPaths.push_back(picture);
        addPicture(ws_, AddTrigger::Toolbar);
    }
    void addFolderWith(char letter) {
        const QString folder = makeFolder(QStringLiteral("more"));
        ASSERT_TRUE(QFile::copy(pic(letter), folder + u'/' + QFileInfo(pic(letter)).fileName()));
        dialogs_.folders.push_back(folder);
        addFolder(ws_);
    }
    // As a person does it: the entry clicked, then removed.
    void removeEntry(int index) {
        ws_.list.setCurrent(index);
        ws_.list.select(index);
        removeSelected(ws_);
    }
    void click(int index) {
        ws_.list.setCurrent(index);
        showCurrentEntry(ws_);
    }

protected:
    BatchInterleaveTest() {
        for (char letter = 'a'; letter <= 'e'; ++letter)
            pictures_[letter - 'a'] = source(QChar(letter) + QStringLiteral(".jpg"), 10 * (letter - 'a' + 1));
    }

    QStringList pictures(const char* letters) const {
        QStringList result;
        for (const char* l = letters; *l; ++l) result << pic(*l);
        return result;
    }

    // The first letters of the pictures' file names: "a" for .../a.jpg.
    static QString letters(const QStringList& paths) {
        QString letters;
        for (const QString& path : paths) letters += QFileInfo(path).fileName().at(0);
        return letters;
    }

private:
    QString pictures_[5];
};

struct InterleaveCase {
    const char* what;
    const char* list;  // entries by picture letter
    int atYield;       // the yield in which the person acts: 2 comes after the first picture
    std::function<void(BatchInterleaveTest&)> act;
    const char* written;  // the pictures written, in order
};

class BatchInterleaveCaseTest : public BatchInterleaveTest, public ::testing::WithParamInterface<InterleaveCase> {};

// Every entry is written once, in list order, whatever the person does between pictures:
// entries added are written before the run ends, entries removed before their turn are not.
TEST_P(BatchInterleaveCaseTest, EveryEntryIsWrittenOnceInListOrder) {
    const InterleaveCase& c = GetParam();
    setList(pictures(c.list), 0);
    onYield_ = [&](int yield) {
        if (yield == c.atYield) c.act(*this);
    };

    run_.startBatch();

    const QString written = QString::fromLatin1(c.written);
    EXPECT_EQ(letters(taken()), written);
    QSet<QString> outputs;
    for (QChar letter : written) {
        outputs << letter + QStringLiteral(".jpg");
        const QString outputPath = output(letter + QStringLiteral(".jpg"));
        EXPECT_EQ(pictureSize(outputPath), pictureSize(pic(letter.toLatin1()))) << outputPath.toStdString();
    }
    EXPECT_EQ(folderNames(out_), outputs);
    EXPECT_EQ(dialogs_.shown.filter(QStringLiteral("inform: ")), QStringList{kDone});
    EXPECT_TRUE(idle());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, BatchInterleaveCaseTest,
    ::testing::Values(
        InterleaveCase{"AddPicture", "ab", 2, [](auto& fixture) { fixture.add(fixture.pic('e')); }, "abe"},
        InterleaveCase{"AddPictureAfterTheLast", "ab", 3, [](auto& fixture) { fixture.add(fixture.pic('e')); }, "abe"},
        InterleaveCase{"AddFolder", "ab", 2, [](auto& fixture) { fixture.addFolderWith('e'); }, "abe"},
        InterleaveCase{"RemoveAnEntryNotYetWritten", "abcd", 2, [](auto& fixture) { fixture.removeEntry(2); }, "abd"},
        InterleaveCase{"RemoveTheEntryJustWritten", "abcd", 2, [](auto& fixture) { fixture.removeEntry(0); }, "abcd"},
        InterleaveCase{"RemoveTheLastEntry", "abc", 3, [](auto& fixture) { fixture.removeEntry(2); }, "ab"},
        InterleaveCase{"ClearList", "abc", 2, [](auto& fixture) { clearList(fixture.ws_); }, "a"},
        InterleaveCase{"ClickALaterEntry", "abc", 1, [](auto& fixture) { fixture.click(2); }, "abc"},
        InterleaveCase{"ClickAnEarlierEntry", "abcd", 3, [](auto& fixture) { fixture.click(0); }, "abcd"},
        InterleaveCase{"SelectEntries", "abc", 2,
                       [](auto& fixture) {
                           fixture.ws_.list.select(0);
                           fixture.ws_.list.select(2);
                       },
                       "abc"}),
    [](const auto& testInfo) { return std::string(testInfo.param.what); });

TEST_F(BatchInterleaveTest, OutputFolderChosenDuringTheRunTakesTheLaterPictures) {
    const QString later = makeFolder(QStringLiteral("later"));
    setList(pictures("abc"), 0);
    dialogs_.folders.push_back(later);
    onYield_ = [&](int yield) {
        if (yield == 2) run_.chooseOutputFolder();
    };

    run_.startBatch();

    EXPECT_EQ(dialogs_.shown, QStringList({QStringLiteral("folder: Выберите папку для сохранения картинок"), kDone}));
    EXPECT_EQ(ws_.session.dirPath, later);
    EXPECT_EQ(folderNames(out_), QSet<QString>{"a.jpg"});
    EXPECT_EQ(folderNames(later), QSet<QString>({"b.jpg", "c.jpg"}));
}

}  // namespace
}  // namespace vm::test
