/*
 * Presses Return, the keypad's Enter and Esc on four dialogs and on their focusable controls, and
 * checks that the dialog stays up and that the session and the stamp keep their values. One loop
 * handles all four as FixedDialog and collects the controls itself, so a control added to a dialog
 * is covered without a change here.
 */
#include "tests/ui/option_dialogs_fixture.h"
#include "ui/compression_dialog.h"
#include "ui/extra_options_dialog.h"
#include "ui/format_dialog.h"
#include "ui/inscription_dialog.h"

#include <QTest>
#include <memory>

namespace vm::test {
namespace {

using DialogKeysTest = OptionDialogsTest;

// No dialog has a default or a cancel button: Enter and Esc, pressed on any of its controls,
// close none of them and store nothing.
TEST_F(DialogKeysTest, EnterAndEscCloseNoDialog) {
    ws_.session.date = QStringLiteral("1");
    ws_.session.level = QStringLiteral("70");
    composeStamp();
    // A copy, since a reference would compare the session with itself.
    const SessionState before = ws_.session;
    const QString stamp = ws_.label.text();

    struct Case {
        const char* name;
        std::unique_ptr<FixedDialog> dialog;
        std::function<void()> open;
    };
    auto format = std::make_unique<FormatDialog>(ws_, nullptr);
    auto inscription = std::make_unique<InscriptionDialog>(ws_, nullptr);
    auto compression = std::make_unique<CompressionDialog>(ws_, nullptr);
    // The plain pointers are taken before the dialogs are moved into the cases. Moving a
    // unique_ptr leaves its object where it is, so the pointers captured by the open functions
    // stay valid as long as cases lives.
    FormatDialog* f = format.get();
    InscriptionDialog* i = inscription.get();
    auto extra = std::make_unique<ExtraOptionsDialog>(ws_, nullptr);
    CompressionDialog* c = compression.get();
    ExtraOptionsDialog* x = extra.get();
    Case cases[] = {
        {"Формат", std::move(format), [f] { f->runModal(); }},
        {"Надпись", std::move(inscription), [i] { i->runModal(); }},
        {"Сжатие...", std::move(compression), [c] { c->showModal(); }},
        {"Дополнительно...", std::move(extra), [x] { x->showModal(); }},
    };
    for (Case& k : cases) {
        SCOPED_TRACE(k.name);
        FixedDialog& dialog = *k.dialog;
        int pressed = 0;
        const bool leftOpen = whileOpen(dialog, k.open, [&] {
            QList<QWidget*> targets{&dialog};
            for (QWidget* control : dialog.clientArea()->findChildren<QWidget*>())
                if (control->focusPolicy() != Qt::NoFocus) targets << control;
            for (QWidget* target : targets) {
                for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
                    // Focus is set again before each key, as the key before may have moved it.
                    target->setFocus();
                    QTest::keyClick(target, key);
                    ++pressed;
                    // This ends the inner function and not the test: more keys on a closed dialog
                    // would prove nothing, while the checks after whileOpen still run.
                    ASSERT_TRUE(dialog.isVisible())
                        << "closed by key " << key << " on " << target->metaObject()->className();
                }
            }
        });
        EXPECT_TRUE(leftOpen);
        EXPECT_GE(pressed, 9);  // the window and at least two controls
        EXPECT_EQ(ws_.session.date, before.date);
        EXPECT_EQ(ws_.session.text, before.text);
        EXPECT_EQ(ws_.session.level, before.level);
        EXPECT_EQ(ws_.session.dateSource, before.dateSource);
        EXPECT_EQ(ws_.session.upright, before.upright);
        EXPECT_EQ(ws_.session.keepMetadata, before.keepMetadata);
        EXPECT_EQ(ws_.session.keepFileTime, before.keepFileTime);
        EXPECT_EQ(ws_.session.lossless, before.lossless);
        EXPECT_EQ(ws_.label.text(), stamp);
    }
}

}  // namespace
}  // namespace vm::test
