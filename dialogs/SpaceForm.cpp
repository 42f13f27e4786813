// The allowed space dialog; see SpaceForm.h.
#include "SpaceForm.h"

#include "ByteUnits.h"
#include "UpDown.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

constexpr int kEditWidth = 70;

} // namespace

TFormSpace::TFormSpace(QWidget* Parent) : TNoEscapeDialog(Parent)
{
    setWindowTitle(tr("Keldor's Orvanta"));

    auto* Bevel1 = new QFrame(this);
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* LabelSpace = new QLabel(tr("Use the buttons to enter the number of MB you are allowed "
                                     "to keep on your server, or zero for no limit."),
                                  Bevel1);
    LabelSpace->setWordWrap(true);
    EditSpace = new QLineEdit(Bevel1);
    EditSpace->setObjectName(QStringLiteral("EditSpace"));
    EditSpace->setReadOnly(true);
    EditSpace->setFixedWidth(kEditWidth);
    UpDownSpace = new TUpDown(Bevel1);
    UpDownSpace->setObjectName(QStringLiteral("UpDownSpace"));
    UpDownSpace->SetAssociate(EditSpace);
    UpDownSpace->SetRange(0, kMaximumMegabytes);
    connect(UpDownSpace, &TUpDown::Click, this, &TFormSpace::UpDownSpaceClick);

    auto* Number = new QHBoxLayout;
    Number->setSpacing(0);
    Number->addWidget(EditSpace);
    Number->addWidget(UpDownSpace);
    Number->addStretch();
    auto* Framed = new QVBoxLayout(Bevel1);
    Framed->addWidget(LabelSpace);
    Framed->addLayout(Number);
    Framed->addStretch();

    ButtonOK = new QPushButton(tr("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    ButtonCancel = new QPushButton(tr("Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonCancel->setDefault(true);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* Buttons = new QVBoxLayout;
    Buttons->addWidget(ButtonOK);
    Buttons->addWidget(ButtonCancel);
    Buttons->addStretch();
    auto* Whole = new QHBoxLayout(this);
    Whole->addWidget(Bevel1, 1);
    Whole->addLayout(Buttons);

    setTabOrder(ButtonCancel, EditSpace);
    setTabOrder(EditSpace, UpDownSpace);
    setTabOrder(UpDownSpace, ButtonOK);
}

void TFormSpace::showEvent(QShowEvent* Event)
{
    // A window restored from the task bar is not a new showing.
    if (!Event->spontaneous()) FormShow();
    TNoEscapeDialog::showEvent(Event);
}

// Division truncates, so 5 MB less a byte shows as 4; Allowance itself stays as set.
void TFormSpace::FormShow()
{
    UpDownSpace->SetPosition(Allowance / kMegabyte);
    ButtonCancel->setFocus();
}

void TFormSpace::UpDownSpaceClick() { Allowance = UpDownSpace->Position() * kMegabyte; }
