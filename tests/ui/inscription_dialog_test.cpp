#include "ui/inscription_dialog.h"
#include "tests/ui/option_dialogs_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace vm::test {
namespace {

using InscriptionDialogTest = OptionDialogsTest;

// The field takes the inscription restored before the dialog is made; what the user types is
// stored only by "Применить" and stays in the field for the next opening either way.
TEST_F(InscriptionDialogTest, StoresTheFieldOnApplyAndKeepsItOtherwise) {
    struct Case {
        const char* name;
        const char* restored;
        QString typed;  // replaces the field's text
        bool apply;
        QString stored;
        QString stamp;
    };
    const QString longText(40000, u'x');
    const Case cases[] = {
        {"typed, Применить", "Rome", QStringLiteral("Roma 2024"), true, QStringLiteral("Roma 2024"),
         kDateText + QStringLiteral(" Roma 2024")},
        {"typed, close box", "Rome", QStringLiteral("Paris"), false, QStringLiteral("Rome"),
         kDateText + QStringLiteral(" Rome")},
        // An empty field removes the inscription; the blank after the date stays.
        {"emptied, Применить", "Rome", QString(), true, QString(), kDateText + QStringLiteral(" ")},
        {"first inscription", "", QStringLiteral("Рим"), true, QStringLiteral("Рим"),
         kDateText + QStringLiteral(" Рим")},
        {"no length limit", "", longText, true, longText, kDateText + u' ' + longText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ws_.session.date = QStringLiteral("1");
        ws_.session.text = QString::fromUtf8(c.restored);
        composeStamp();
        const QString stampBefore = ws_.label.text();
        InscriptionDialog dialog(ws_, nullptr);
        EXPECT_EQ(dialog.field()->text(), ws_.session.text);

        whileOpen(
            dialog, [&] { dialog.runModal(); },
            [&] {
                QLineEdit* field = dialog.field();
                QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
                if (c.typed.isEmpty())
                    QTest::keyClick(field, Qt::Key_Delete);
                else if (c.typed.size() < 100)
                    typeText(field, c.typed);
                else
                    field->insert(c.typed);
                if (c.apply) QTest::mouseClick(dialog.applyButton(), Qt::LeftButton);
            });
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(ws_.session.text, c.stored);
        EXPECT_EQ(ws_.label.text(), c.apply ? c.stamp : stampBefore);

        // The next opening shows the field as it was left, not the stored inscription.
        ws_.session.text = QStringLiteral("stored since");
        QString shown;
        whileOpen(
            dialog, [&] { dialog.runModal(); }, [&] { shown = dialog.field()->text(); });
        EXPECT_EQ(shown, c.typed);
    }
}

}  // namespace
}  // namespace vm::test
