#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmRequestType;
}

/** Asks whether a new document is a request or a return. Read after it closes: Value True for "REQUEST", False for
 *  "RETURN"; Cancelled True when closed with its X (or Escape). */
class frmRequestType : public QDialog {
    Q_OBJECT

public:
    explicit frmRequestType(QWidget* parent = nullptr);
    ~frmRequestType() override;

    bool Value() const { return m_value; }
    bool Cancelled() const { return m_cancelled; }

private:
    void cmdInvRequest_Click(int Index);
    void reject() override;

    std::unique_ptr<Ui::frmRequestType> m_ui;
    bool m_value = true;
    bool m_cancelled = false;
};
