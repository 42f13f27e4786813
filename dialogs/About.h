// The plain About box template: a panel with the program's icon, name, version, copyright
// and comments, and an OK button below it.
#pragma once

#include <QDialog>

class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;

// Fixed-size and centred on the screen each time it is shown; it has no behaviour of its own.
// The program's box (KeldorAboutBox.h) fills and rearranges the parts it exposes.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* Parent = nullptr);

protected:
    void showEvent(QShowEvent* Event) override;
    // The grid inside Panel1: icon at 0,0 beside name (0,1) and version (1,1); copyright and
    // comments on rows 2 and 3 across both columns.
    QGridLayout* PanelGrid() const { return Grid; }

    QFrame* Panel1 = nullptr;
    QLabel* ProgramIcon = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* Copyright = nullptr;
    QLabel* Comments = nullptr;
    QPushButton* OKButton = nullptr;

private:
    QGridLayout* Grid = nullptr;
};
