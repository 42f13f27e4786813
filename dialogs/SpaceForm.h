// The allowed space dialog: the number of megabytes or gigabytes the user may keep on the
// server.
#pragma once

#include "NoEscapeDialog.h"

#include <cstdint>

class QComboBox;
class QLineEdit;
class QPushButton;
class TUpDown;

// Kept for the whole run and shown with exec(). The caller sets Allowance, and reads it back
// only after QDialog::Accepted. Only a step of the arrows changes Allowance, so a value the
// arrows cannot show (not whole megabytes, or beyond their range) comes back as it was set.
class TFormSpace : public TNoEscapeDialog {
    Q_OBJECT
public:
    // The arrows count whole units of the unit chosen beside them, up to this many: 16 GiB
    // in megabytes, and in gigabytes 16 TiB, room for today's hosting plans.
    static constexpr int kMaximumCount = 16384;
    enum TUnit { kUnitMB, kUnitGB };

    explicit TFormSpace(QWidget* Parent = nullptr);

    int64_t Allowance = 0; // bytes; 0 for no limit

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void FormShow();
    void UpDownSpaceClick();
    void UnitSpaceChange();
    int64_t UnitBytes() const;

    QLineEdit* EditSpace = nullptr;
    TUpDown* UpDownSpace = nullptr;
    QComboBox* UnitSpace = nullptr;
    QPushButton* ButtonOK = nullptr;
    QPushButton* ButtonCancel = nullptr;
};
