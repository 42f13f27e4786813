// The About box template; see About.h.
#include "About.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

QLabel* NewLabel(const QString& DesignText, const char* Name, QWidget* Parent)
{
    auto* Label = new QLabel(DesignText, Parent);
    Label->setObjectName(QLatin1String(Name));
    Label->setTextFormat(Qt::PlainText);
    return Label;
}

} // namespace

TAboutBox::TAboutBox(QWidget* Parent) : QDialog(Parent)
{
    setWindowTitle(tr("About"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    Panel1 = new QFrame(this);
    // A lowered outer edge around a raised inner one.
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    ProgramIcon = NewLabel(QString(), "ProgramIcon", Panel1);
    ProgramIcon->setScaledContents(true);
    ProductName = NewLabel(tr("Product Name"), "ProductName", Panel1);
    Version = NewLabel(tr("Version"), "Version", Panel1);
    Copyright = NewLabel(tr("Copyright"), "Copyright", Panel1);
    Comments = NewLabel(tr("Comments"), "Comments", Panel1);

    Grid = new QGridLayout(Panel1);
    Grid->addWidget(ProgramIcon, 0, 0, 2, 1, Qt::AlignLeft | Qt::AlignTop);
    Grid->addWidget(ProductName, 0, 1);
    Grid->addWidget(Version, 1, 1);
    Grid->addWidget(Copyright, 2, 0, 1, 2);
    Grid->addWidget(Comments, 3, 0, 1, 2);
    Grid->setColumnStretch(1, 1);

    OKButton = new QPushButton(tr("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    // The only control that takes the focus has it from the start, whenever the window is
    // activated.
    OKButton->setFocus();

    auto* Whole = new QVBoxLayout(this);
    Whole->addWidget(Panel1);
    Whole->addWidget(OKButton, 0, Qt::AlignHCenter);
    Whole->setSizeConstraint(QLayout::SetFixedSize);
}

void TAboutBox::showEvent(QShowEvent* Event)
{
    if (!Event->spontaneous()) {
        // Size the box to the texts set for this showing before centring it.
        layout()->activate();
        if (const QScreen* Screen = screen())
            move(Screen->availableGeometry().center() - rect().center());
    }
    QDialog::showEvent(Event);
}
