#include "ui/DataCombo.h"

#include "db/Recordset.h"

#include <QLineEdit>

namespace ui {

DataCombo::DataCombo(QWidget* parent)
    : QComboBox(parent)
    , m_rows(std::make_unique<db::Recordset>())
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(lineEdit(), &QLineEdit::textEdited, this, &DataCombo::onTextEdited);
    connect(this, &QComboBox::activated, this, &DataCombo::onActivated);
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
    const QString bound = m_boundText;
    const QSignalBlocker blocker(this);
    clear();
    const int listColumn = m_listField.isEmpty() ? -1 : m_rows->fieldIndex(m_listField.toStdString());
    if (listColumn >= 0) {
        for (std::size_t row = 0; row < m_rows->recordCount(); ++row)
            addItem(QString::fromStdString(m_rows->at(row, listColumn).toText()));
    }
    setCurrentIndex(-1);
    setEditText(QString());
    if (!bound.isEmpty())
        setBoundText(bound);
}

QString DataCombo::boundValueOfRow(int row) const
{
    const int boundColumn = m_boundColumn.isEmpty() ? -1 : m_rows->fieldIndex(m_boundColumn.toStdString());
    if (boundColumn < 0 || row < 0 || row >= static_cast<int>(m_rows->recordCount()))
        return {};
    return QString::fromStdString(m_rows->at(row, boundColumn).toText());
}

void DataCombo::setBoundText(const QString& value)
{
    int found = -1;
    for (int row = 0; row < count() && found < 0; ++row) {
        if (boundValueOfRow(row) == value)
            found = row;
    }
    {
        const QSignalBlocker blocker(this);
        setCurrentIndex(found);
        if (found < 0)
            setEditText(QString());
    }
    changeBoundText(value);
}

void DataCombo::setText(const QString& text)
{
    const int row = findText(text, Qt::MatchFixedString);
    {
        const QSignalBlocker blocker(this);
        setCurrentIndex(row);
        setEditText(text);
    }
    changeBoundText(row >= 0 ? boundValueOfRow(row) : QString());
}

void DataCombo::onTextEdited(const QString& text)
{
    const int row = findText(text, Qt::MatchFixedString);
    changeBoundText(row >= 0 ? boundValueOfRow(row) : QString());
}

void DataCombo::onActivated(int index) { changeBoundText(boundValueOfRow(index)); }

void DataCombo::changeBoundText(const QString& value)
{
    if (value == m_boundText)
        return;
    m_boundText = value;
    emit boundTextChanged(m_boundText);
}

} // namespace ui
