// The allowed space dialog: the number of megabytes or gigabytes the user may keep on the
// server.
#pragma once

#include "NoEscapeDialog.h"

#include <QString>

#include <cstdint>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;

// Kept for the whole run and shown with exec(). The caller sets Allowance, and reads it back
// only after QDialog::Accepted. Only a change of the number (typed, stepped or wheeled)
// changes Allowance, so a value the box cannot show (not whole megabytes, or beyond its range)
// comes back as it was set, whichever unit it was looked at in.
class TFormSpace : public TNoEscapeDialog {
    Q_OBJECT
public:
    // The number counts units of the unit chosen beside it, up to this many: 16 GiB in
    // megabytes, and in gigabytes 16 TiB, room for today's hosting plans.
    static constexpr int kMaximumCount = 16384;
    enum TUnit { kUnitMB, kUnitGB };

    explicit TFormSpace(QWidget* Parent = nullptr);

    int64_t Allowance = 0; // bytes; 0 for no limit
    // What the server said of the account's space and where from, set before each showing;
    // empty when it told nothing, and then not shown.
    QString ServerReport;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void FormShow();
    void SpinSpaceChange(double Value);
    void UnitSpaceChange();
    void ShowAllowance();
    int64_t UnitBytes() const;

    QDoubleSpinBox* SpinSpace = nullptr;
    double ShownValue = 0; // what the box showed last, to tell a change from a repeat
    QComboBox* UnitSpace = nullptr;
    QLabel* LabelServer = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;
};
