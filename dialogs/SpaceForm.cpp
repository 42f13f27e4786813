// The allowed space dialog; see SpaceForm.h.
#include "SpaceForm.h"

#include "ByteUnits.h"
#include "UpDown.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

constexpr int kEditWidth = 70;
// The result is 64-bit because counts are multiplied by it: the top count of 16384 gigabytes is
// 2^44 bytes.
constexpr int64_t kGigabyte = int64_t(1024) * kMegabyte;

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
    EditSpace->setAccessibleName(tr("Allowed space"));
    LabelSpace->setBuddy(EditSpace);
    EditSpace->setReadOnly(true);
    EditSpace->setFixedWidth(kEditWidth);
    UpDownSpace = new TUpDown(Bevel1);
    UpDownSpace->setObjectName(QStringLiteral("UpDownSpace"));
    UpDownSpace->SetAssociate(EditSpace);
    // Until this call the up-down's range ends at 100, and larger allowances would be shown cut to
    // that.
    UpDownSpace->SetRange(0, kMaximumCount);
    UpDownSpace->setAccessibleName(tr("Allowed space"));
    connect(UpDownSpace, &TUpDown::Click, this, &TFormSpace::UpDownSpaceClick);
    UnitSpace = new QComboBox(Bevel1);
    UnitSpace->setObjectName(QStringLiteral("UnitSpace"));
    // The order must follow TUnit, as the box's index is compared with kUnitMB (0) and kUnitGB
    // (1).
    UnitSpace->addItems({tr("MB"), tr("GB")});
    UnitSpace->setAccessibleName(tr("Unit"));
    // The activated signal comes only from the user's choice, so the setCurrentIndex in FormShow
    // does not run UnitSpaceChange.
    connect(UnitSpace, &QComboBox::activated, this, &TFormSpace::UnitSpaceChange);

    auto* Number = new QHBoxLayout;
    Number->setSpacing(0);
    Number->addWidget(EditSpace);
    Number->addWidget(UpDownSpace);
    Number->addSpacing(6);
    Number->addWidget(UnitSpace);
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

    // Each call places its second widget after its first, so the chain has to be built in this
    // order, starting from the button that FormShow focuses.
    setTabOrder(ButtonCancel, EditSpace);
    setTabOrder(EditSpace, UpDownSpace);
    setTabOrder(UpDownSpace, UnitSpace);
    setTabOrder(UnitSpace, ButtonOK);
}

// The dialog is reused, so its controls are loaded from Allowance at each showing and not in the
// constructor.
void TFormSpace::showEvent(QShowEvent* Event)
{
    // A window restored from the task bar is not a new showing.
    if (!Event->spontaneous()) FormShow();
    TNoEscapeDialog::showEvent(Event);
}

// Gigabytes for an allowance of whole gigabytes, or one too large to count in megabytes.
// Division truncates, so 5 MB less a byte shows as 4; Allowance itself stays as set.
void TFormSpace::FormShow()
{
    // 2048 MB is shown as 2 GB and 1536 MB stays in megabytes. 20000 MB is not whole gigabytes but
    // exceeds 16384, so it shows as 19 GB. Zero fails both tests and shows as 0 MB.
    const bool inGigabytes = (Allowance >= kGigabyte && Allowance % kGigabyte == 0) ||
                             Allowance / kMegabyte > kMaximumCount;
    // The unit must be chosen before the position is set, because UnitBytes reads it from the box.
    UnitSpace->setCurrentIndex(inGigabytes ? kUnitGB : kUnitMB);
    // The quotient can exceed an int, so it is capped before the cast; SetPosition then holds it
    // within the arrows' range.
    UpDownSpace->SetPosition(static_cast<int>(
        std::min<int64_t>(Allowance / UnitBytes(), std::numeric_limits<int>::max())));
    ButtonCancel->setFocus();
}

int64_t TFormSpace::UnitBytes() const
{
    return UnitSpace->currentIndex() == kUnitGB ? kGigabyte : kMegabyte;
}

// The step replaces the whole allowance with the number shown, dropping any remainder: 1536 MB
// viewed in gigabytes shows 1, and one step up makes it 2 GB, not 2.5.
void TFormSpace::UpDownSpaceClick() { Allowance = UpDownSpace->Position() * UnitBytes(); }

// Another unit shows the same allowance in it; only a step of the arrows changes it.
void TFormSpace::UnitSpaceChange()
{
    // The box already holds the new unit here. 20 GB switched to megabytes would be 20480, so the
    // arrows stop at 16384, yet switching back shows 20 because Allowance was not touched.
    UpDownSpace->SetPosition(static_cast<int>(
        std::min<int64_t>(Allowance / UnitBytes(), std::numeric_limits<int>::max())));
}
