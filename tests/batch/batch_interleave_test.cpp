#include "list/list_commands.h"
#include "tests/batch/batch_fixture.h"

namespace vm::testing {
namespace {

// Commands the person runs while the run waits between pictures. Pictures a to e are 10 to 50
// pixels wide, so each output tells which one it came from.
class BatchInterleaveTest : public BatchTest {
public:
    using BatchTest::dialogs;
    using BatchTest::ws;

    QString Pic(char letter) const { return pictures_[letter - 'a']; }

    void Add(const QString& picture) {
        dialogs.openPaths.push_back(picture);
        AddPicture(ws, AddTrigger::Toolbar);
    }
    void AddFolderWith(char letter) {
        const QString folder = MakeFolder(QStringLiteral("more"));
        ASSERT_TRUE(QFile::copy(Pic(letter), folder + u'/' + QFileInfo(Pic(letter)).fileName()));
        dialogs.folders.push_back(folder);
        AddFolder(ws);
    }
    void RemoveEntry(int index) {
        ws.list.select(index);
        RemoveSelected(ws);
    }
    void Click(int index) {
        ws.list.setCurrent(index);
        ShowCurrentEntry(ws);
    }

protected:
    BatchInterleaveTest() {
        for (char letter = 'a'; letter <= 'e'; ++letter)
            pictures_[letter - 'a'] = Source(QChar(letter) + QStringLiteral(".jpg"), 10 * (letter - 'a' + 1));
    }

    QStringList Pictures(const char* letters) const {
        QStringList result;
        for (const char* l = letters; *l; ++l) result << Pic(*l);
        return result;
    }

    // The first letters of the pictures' file names: "a" for .../a.jpg.
    static QString Letters(const QStringList& paths) {
        QString letters;
        for (const QString& path : paths) letters += QFileInfo(path).fileName().at(0);
        return letters;
    }

private:
    QString pictures_[5];
};

struct InterleaveCase {
    const char* what;
    const char* list;     // entries by picture letter
    int atYield;          // the yield in which the person acts
    std::function<void(BatchInterleaveTest&)> act;
    const char* written;  // the pictures written, in order
};

class BatchInterleaveCaseTest : public BatchInterleaveTest,
                                public ::testing::WithParamInterface<InterleaveCase> {};

TEST_P(BatchInterleaveCaseTest, PassInProgressAndTheRestOfTheRunFollowTheCommand) {
    const InterleaveCase& c = GetParam();
    SetList(Pictures(c.list), 0);
    onYield = [&](int yield) {
        if (yield == c.atYield) c.act(*this);
    };

    run.StartBatch();

    const QString written = QString::fromLatin1(c.written);
    EXPECT_EQ(Letters(WrittenAfterCompleteRun()), written);
    QSet<QString> outputs;
    for (QChar letter : written) {
        outputs << letter + QStringLiteral(".jpg");
        const QString output = Output(letter + QStringLiteral(".jpg"));
        EXPECT_EQ(PictureSize(output), PictureSize(Pic(letter.toLatin1()))) << output.toStdString();
    }
    EXPECT_EQ(FolderNames(out), outputs);
    EXPECT_EQ(dialogs.shown.filter(QStringLiteral("inform: ")), QStringList{kDone});
    EXPECT_TRUE(Idle());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, BatchInterleaveCaseTest,
    ::testing::Values(
        // The added entry is written in the pass in progress, then the run starts over.
        InterleaveCase{"AddPicture", "ab", 2, [](auto& t) { t.Add(t.Pic('e')); }, "aeabe"},
        InterleaveCase{"AppendAndResetIndex", "ab", 2,
                       [](auto& t) {
                           t.ws.list.append(t.Pic('e'));
                           t.ws.session.BatchIndex = -1;
                       },
                       "ababe"},
        InterleaveCase{"AddFolder", "ab", 2,
                       [](auto& t) { t.AddFolderWith('e'); }, "aaabe"},
        // The list's own rule moves the mark before the removed entry; the command steps on.
        InterleaveCase{"RemoveTheEntryInProgress", "abcd", 2, [](auto& t) { t.RemoveEntry(1); }, "acd"},
        InterleaveCase{"RemoveTheLastEntryInProgress", "abc", 3, [](auto& t) { t.RemoveEntry(2); }, "abb"},
        InterleaveCase{"ClearList", "abc", 2, [](auto& t) { ClearList(t.ws); }, "aa"},
        InterleaveCase{"ClickAnotherEntry", "abc", 1, [](auto& t) { t.Click(2); }, "cbc"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(BatchInterleaveTest, OutputFolderChosenDuringTheRunTakesTheLaterPictures) {
    const QString later = MakeFolder(QStringLiteral("later"));
    SetList(Pictures("abc"), 0);
    dialogs.folders.push_back(later);
    onYield = [&](int yield) {
        if (yield == 2) run.ChooseOutputFolder();
    };

    run.StartBatch();

    EXPECT_EQ(dialogs.shown, QStringList({QStringLiteral("folder: Выберите папку для сохранения картинок"), kDone}));
    EXPECT_EQ(ws.session.DirPath, later);
    EXPECT_EQ(FolderNames(out), QSet<QString>{"a.jpg"});
    EXPECT_EQ(FolderNames(later), QSet<QString>({"b.jpg", "c.jpg"}));
}

}  // namespace
}  // namespace vm::testing
