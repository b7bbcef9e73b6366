/*
 * Keeps a Qt combo box's list in step with one field of a held recordset, and tracks another field
 * of the chosen row as the bound text. Program setters, typing and activation all end in
 * changeBoundText, which emits boundTextChanged only on a real change, and in noteShownText, which
 * emits Change once per new shown text. Setters block the combo's own signals while they move the
 * index, then announce the final state, so listeners never see a passing state.
 */
#include "ui/DataCombo.h"

#include "db/Recordset.h"

#include <QLineEdit>

namespace ui {

DataCombo::DataCombo(QWidget* parent)
    : QComboBox(parent)
    , m_rows(std::make_unique<db::Recordset>())
{
    setEditable(true);
    // Typed text is never added, so list index and recordset row stay the same number, which
    // boundValueOfRow relies on.
    setInsertPolicy(QComboBox::NoInsert);
    connect(lineEdit(), &QLineEdit::textEdited, this, &DataCombo::onTextEdited);
    connect(this, &QComboBox::activated, this, &DataCombo::onActivated);
    // Changes the user makes reach noteShownText here; program changes are announced after their
    // blocker ends.
    connect(this, &QComboBox::currentTextChanged, this, &DataCombo::noteShownText);
}

DataCombo::~DataCombo() = default;

void DataCombo::setRowSource(const db::Recordset& rows)
{
    *m_rows = rows;
    rebuildList();
}

void DataCombo::setListField(const QString& field)
{
    m_listField = field;
    rebuildList();
}

void DataCombo::setBoundColumn(const QString& field)
{
    m_boundColumn = field;
    rebuildList();
}

void DataCombo::rebuildList()
{
    int chosen = -1;
    {
        // While blocked, noteShownText ignores the passing texts, such as the empty one clear
        // leaves; the call at the end reports only the final text.
        const QSignalBlocker blocker(this);
        clear();
        // An empty list field, or one whose index comes back below 0, leaves the list empty.
        const int listColumn = m_listField.isEmpty() ? -1 : m_rows->fieldIndex(m_listField.toStdString());
        if (listColumn >= 0) {
            for (std::size_t row = 0; row < m_rows->recordCount(); ++row)
                addItem(QString::fromStdString(m_rows->at(row, listColumn).toText()));
        }
        // The bound text survives only if a new row carries it: bound "7" over rows carrying 3 and
        // 7 selects index 1.
        chosen = m_boundText.isEmpty() ? -1 : rowOfBoundValue(m_boundText);
        setCurrentIndex(chosen);
        if (chosen < 0)
            setEditText(QString());
    }
    // Outside the blocker, so boundTextChanged reaches listeners.
    if (chosen < 0)
        changeBoundText(QString());
    noteShownText();
}

int DataCombo::rowOfBoundValue(const QString& value) const
{
    // The first row carrying the value wins when several carry it.
    for (int row = 0; row < count(); ++row) {
        if (boundValueOfRow(row) == value)
            return row;
    }
    return -1;
}

QString DataCombo::boundValueOfRow(int row) const
{
    const int boundColumn = m_boundColumn.isEmpty() ? -1 : m_rows->fieldIndex(m_boundColumn.toStdString());
    // No current index (-1) or no bound column yields "".
    if (boundColumn < 0 || row < 0 || row >= static_cast<int>(m_rows->recordCount()))
        return {};
    return QString::fromStdString(m_rows->at(row, boundColumn).toText());
}

void DataCombo::setBoundText(const QString& value)
{
    const int found = rowOfBoundValue(value);
    {
        const QSignalBlocker blocker(this);
        setCurrentIndex(found);
        if (found < 0)
            setEditText(QString());
    }
    // A value the list does not hold is no choice: the combo would show nothing and bind it.
    changeBoundText(found < 0 ? QString() : value);
    noteShownText();
}

void DataCombo::setText(const QString& text)
{
    // MatchFixedString compares the whole text, ignoring case.
    const int row = findText(text, Qt::MatchFixedString);
    {
        const QSignalBlocker blocker(this);
        setCurrentIndex(row);
        // The text is shown even when no row matches; the bound text then becomes "".
        setEditText(text);
    }
    changeBoundText(row >= 0 ? boundValueOfRow(row) : QString());
    noteShownText();
}

void DataCombo::onTextEdited(const QString& text)
{
    // Typing "apple" against the list text "Apple" binds that row's value; a partial text binds
    // "".
    const int row = findText(text, Qt::MatchFixedString);
    changeBoundText(row >= 0 ? boundValueOfRow(row) : QString());
}

void DataCombo::onActivated(int index) { changeBoundText(boundValueOfRow(index)); }

void DataCombo::noteShownText()
{
    // Blocked signals mean a setter is mid-change and will call again once unblocked.
    if (signalsBlocked() || currentText() == m_shownText)
        return;
    m_shownText = currentText();
    emit Change();
}

void DataCombo::changeBoundText(const QString& value)
{
    if (value == m_boundText)
        return;
    m_boundText = value;
    emit boundTextChanged(m_boundText);
}

} // namespace ui
