// The allowed space dialog; see SpaceForm.h.
#include "SpaceForm.h"

#include "ByteUnits.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSpinWidth = 100;
// The result is 64-bit because counts are multiplied by it: the top count of 16384 gigabytes is
// 2^44 bytes.
constexpr int64_t kGigabyte = int64_t(1024) * kMegabyte;

} // namespace

TFormSpace::TFormSpace(QWidget* Parent) : TNoEscapeDialog(Parent)
{
    setWindowTitle(tr("Keldor's Orvanta"));

    auto* Bevel1 = new QFrame(this);
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* LabelSpace = new QLabel(tr("Type or step the space you are allowed to keep on your "
                                     "server, or zero for no limit."),
                                  Bevel1);
    LabelSpace->setWordWrap(true);
    // A spin box: typed digits, the arrows and their keys, Page Up and Down, and the wheel.
    SpinSpace = new QDoubleSpinBox(Bevel1);
    SpinSpace->setObjectName(QStringLiteral("SpinSpace"));
    SpinSpace->setAccessibleName(tr("Allowed space"));
    SpinSpace->setRange(0, kMaximumCount);
    SpinSpace->setGroupSeparatorShown(true);
    SpinSpace->setFixedWidth(kSpinWidth);
    LabelSpace->setBuddy(SpinSpace);
    connect(SpinSpace, &QDoubleSpinBox::valueChanged, this, &TFormSpace::SpinSpaceChange);
    UnitSpace = new QComboBox(Bevel1);
    UnitSpace->setObjectName(QStringLiteral("UnitSpace"));
    UnitSpace->addItems({tr("MB"), tr("GB")});
    UnitSpace->setAccessibleName(tr("Unit"));
    connect(UnitSpace, &QComboBox::activated, this, &TFormSpace::UnitSpaceChange);

    LabelServer = new QLabel(Bevel1);
    LabelServer->setObjectName(QStringLiteral("LabelServer"));
    LabelServer->setWordWrap(true);
    LabelServer->hide();

    auto* Number = new QHBoxLayout;
    Number->addWidget(SpinSpace);
    Number->addWidget(UnitSpace);
    Number->addStretch();
    auto* Framed = new QVBoxLayout(Bevel1);
    Framed->addWidget(LabelSpace);
    Framed->addLayout(Number);
    Framed->addWidget(LabelServer);
    Framed->addStretch();

    ButtonOK = new QPushButton(tr("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    ButtonCancel = new QPushButton(tr("Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* Buttons = new QVBoxLayout;
    Buttons->addWidget(ButtonOK);
    Buttons->addWidget(ButtonCancel);
    Buttons->addStretch();
    auto* Whole = new QHBoxLayout(this);
    Whole->addWidget(Bevel1, 1);
    Whole->addLayout(Buttons);

    setTabOrder(ButtonCancel, SpinSpace);
    setTabOrder(SpinSpace, UnitSpace);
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
// Cancel is the default button until the number changes: Enter then keeps the change.
void TFormSpace::FormShow()
{
    const bool inGigabytes = (Allowance >= kGigabyte && Allowance % kGigabyte == 0) ||
                             Allowance / kMegabyte > kMaximumCount;
    UnitSpace->setCurrentIndex(inGigabytes ? kUnitGB : kUnitMB);
    ShowAllowance();
    LabelServer->setText(ServerReport);
    LabelServer->setVisible(!ServerReport.isEmpty());
    adjustSize(); // the report, shown or not, takes its lines' height

    ButtonOK->setDefault(false);
    ButtonCancel->setDefault(true);
    ButtonCancel->setFocus();
}

int64_t TFormSpace::UnitBytes() const
{
    return UnitSpace->currentIndex() == kUnitGB ? kGigabyte : kMegabyte;
}

// Megabytes are whole, and truncated (5 MB less a byte shows as 4); gigabytes show one
// decimal, so that 1,536 MB reads 1.5 GB. Showing changes no Allowance.
void TFormSpace::ShowAllowance()
{
    const QSignalBlocker quiet(SpinSpace);
    const bool inGigabytes = UnitSpace->currentIndex() == kUnitGB;
    SpinSpace->setDecimals(inGigabytes ? 1 : 0);
    const int64_t shown = std::max<int64_t>(Allowance, 0);
    SpinSpace->setValue(inGigabytes ? double(shown) / kGigabyte : double(shown / kMegabyte));
    ShownValue = SpinSpace->value();
}

// Enter in the box reports the value again, changed or not: only a new one counts.
void TFormSpace::SpinSpaceChange(double Value)
{
    if (Value == ShownValue) return;
    ShownValue = Value;
    Allowance = std::llround(Value * double(UnitBytes()));
    ButtonCancel->setDefault(false);
    ButtonOK->setDefault(true);
}

// Another unit shows the same allowance in it.
void TFormSpace::UnitSpaceChange() { ShowAllowance(); }
