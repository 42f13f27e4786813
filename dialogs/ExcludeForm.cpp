// The exclude dialog; see ExcludeForm.h.
#include "ExcludeForm.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

// Edits a list of patterns as plain text, with Patterns as the one value exchanged with the
// caller. A showing copies Patterns into the edit; OK copies the text back before it accepts, so
// the caller finds the new text as soon as exec() returns. Cancel and Escape reject without
// touching Patterns, so the old text stands and the next showing starts from it.
TFormExclude::TFormExclude(QWidget* Parent) : QDialog(Parent)
{
    setWindowTitle(tr("Orvanta - exclude"));
    auto* LabelPatterns = new QLabel(
        tr("Leave out of the scan what these patterns match, one a line: a name, such as "
           "*.log, or a path below the start folder, such as pub/tmp. A pattern ending in / "
           "leaves out folders only. A folder left out is not listed. The patterns apply from "
           "the next scan."),
        this);
    LabelPatterns->setWordWrap(true);
    EditPatterns = new QPlainTextEdit(this);
    EditPatterns->setObjectName(QStringLiteral("EditPatterns"));
    EditPatterns->setAccessibleName(tr("Patterns"));
    // Tab moves on to the buttons instead of typing a tab character into a pattern.
    EditPatterns->setTabChangesFocus(true);
    // One line on the screen is one pattern; a long path that wrapped would look like two.
    EditPatterns->setLineWrapMode(QPlainTextEdit::NoWrap);
    LabelPatterns->setBuddy(EditPatterns);

    auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ButtonOK"));
    Buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("ButtonCancel"));
    connect(Buttons, &QDialogButtonBox::accepted, this, [this] {
        Patterns = EditPatterns->toPlainText();
        accept();
    });
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* Whole = new QVBoxLayout(this);
    Whole->addWidget(LabelPatterns);
    Whole->addWidget(EditPatterns, 1);
    Whole->addWidget(Buttons);
}

void TFormExclude::showEvent(QShowEvent* Event)
{
    EditPatterns->setPlainText(Patterns);
    EditPatterns->setFocus();
    QDialog::showEvent(Event);
}
