#pragma once

#include <QComboBox>
#include <QString>

#include <memory>

namespace db {
class Recordset;
}

namespace ui {

/** The data-bound list combo: its list shows one field (the list field) of a recordset (the row source), and
 *  choosing a row makes another field of it (the bound column) the bound text. Typing is allowed: a typed text
 *  that names a row selects its bound value, any other leaves the bound text "". */
class DataCombo : public QComboBox {
    Q_OBJECT

public:
    explicit DataCombo(QWidget* parent = nullptr);
    ~DataCombo() override;

    /** The rows the list shows; the list is rebuilt, and the bound text is kept only while a row still carries it
     *  (otherwise it becomes ""), so the code never reads a choice the screen no longer shows. */
    void setRowSource(const db::Recordset& rows);
    const db::Recordset& RowSource() const { return *m_rows; }

    /** The field whose values the list shows. */
    void setListField(const QString& field);
    const QString& ListField() const { return m_listField; }

    /** The field whose value of the chosen row is the bound text. */
    void setBoundColumn(const QString& field);
    const QString& BoundColumn() const { return m_boundColumn; }

    /** The bound value of the chosen row; "" when none is chosen. */
    const QString& BoundText() const { return m_boundText; }
    /** Chooses the row with this bound value and shows its list text; a value no row carries chooses nothing: the
     *  bound text and the shown text become "", so the bound value is always one the list shows. */
    void setBoundText(const QString& value);

    /** The shown text. */
    QString Text() const { return currentText(); }
    /** Sets the shown text; it selects the row of that list text, if any. */
    void setText(const QString& text);

    /** A free text the screens keep with the combo. */
    const QString& Tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }

signals:
    /** The bound text changed, by the user or by the program. */
    void boundTextChanged(const QString& boundText);
    /** The shown text changed, by the user or by the program (a new list, a chosen row); once per change. */
    void Change();

private:
    void rebuildList();
    QString boundValueOfRow(int row) const;
    int rowOfBoundValue(const QString& value) const;
    void onTextEdited(const QString& text);
    void onActivated(int index);
    void changeBoundText(const QString& value);
    void noteShownText();

    std::unique_ptr<db::Recordset> m_rows; // held by pointer: moc cannot read the access layer's headers
    QString m_listField;
    QString m_boundColumn;
    QString m_boundText;
    QString m_shownText; // the shown text last announced by Change
    QString m_tag;
};

} // namespace ui
