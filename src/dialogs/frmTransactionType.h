#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmTransactionType;
}

/** Asks the kind of a new document at TZRA: "RIS", "Consolidation Request" (offered only when the user may
 *  consolidate) or "TOA", which also marks the request a transfer of accountability (IsTOA). Value is True only for a
 *  consolidation; Cancelled True when closed without a choice. */
class frmTransactionType : public QDialog {
    Q_OBJECT

public:
    /** consolidate: whether the "Consolidation Request" button is enabled (the user's IsConsolidateIR). */
    explicit frmTransactionType(bool consolidate, QWidget* parent = nullptr);
    ~frmTransactionType() override;

    bool Value() const { return m_value; }
    bool Cancelled() const { return m_cancelled; }

private:
    void cmdInvRequest_Click(int Index);
    void reject() override;

    std::unique_ptr<Ui::frmTransactionType> m_ui;
    bool m_value = false;
    bool m_cancelled = false;
};
