/*
 * Keeps a list's row count and its next-packet link up to date. show() writes the count and, while
 * rows are still to come, connects to the dataset's signals so that the text changes as they
 * arrive. Once the list is complete or closed the connections are dropped, so a reopened list
 * needs show() again.
 */
#include "core/ListCount.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/WaitCursor.h"

#include <QLabel>

const QString ListCount::kQuantidade = QStringLiteral("Quantidade de Registros : ");

ListCount::ListCount(DataGrid *grid, QLabel *count, QLabel *nextPacket, QObject *parent)
    : QObject(parent), m_grid(grid), m_count(count), m_nextPacket(nextPacket)
{
}

void ListCount::show()
{
    // Connections of the previous call go first; repeated calls would otherwise stack handlers and
    // a replaced dataset would still write to the label.
    for (const auto &c : std::as_const(m_following))
        disconnect(c);
    m_following.clear();
    ClientDataSet *ds = m_grid->dataSet();
    if (!ds || !ds->active()) {
        m_count->setText(kQuantidade + QStringLiteral("0"));
        m_nextPacket->setVisible(false);
        return;
    }
    // Counting a list still being read would read it all before it shows: the count follows
    // the rows as they come instead, and says when more are to come.
    if (!ds->canFetchMore()) {
        m_count->setText(kQuantidade + QString::number(ds->recordCount()));
        m_nextPacket->setVisible(false);
        return;
    }
    // Runs at each signal. With 100 rows in and more on request, the text ends in "100 (há mais
    // registros)".
    auto conta = [this, ds] {
        if (ds->canFetchMore() && ds->active()) {
            const bool lendo = m_grid->dataModel()->readAhead() || ds->middleRowsToCome();
            m_count->setText(kQuantidade + QString::number(ds->fetchedRecordCount())
                             + (lendo ? QStringLiteral(" (carregando...)")
                                      : QStringLiteral(" (há mais registros)")));
            m_nextPacket->setVisible(!lendo);
            return;
        }
        // Nothing is left to read, or the list was closed: show() disconnects this handler and
        // writes the final count.
        show();
    };
    m_following << connect(ds, &ClientDataSet::rowsArrived, this, conta)
                 << connect(ds, &ClientDataSet::allRowsIn, this, conta)
                 << connect(ds, &ClientDataSet::dataReset, this, conta);
    conta();
}

// Going from 200 to 237 rows answers 37. The label is not written here; that is left to the
// handler set up by show().
int ListCount::nextPacket()
{
    ClientDataSet *lista = m_grid->dataSet();
    if (!lista || !lista->active() || !lista->canFetchMore())
        return 0;
    WaitCursor wait(Qt::WaitCursor);
    const int antes = lista->fetchedRecordCount();
    lista->fetchMore();
    return lista->fetchedRecordCount() - antes;
}

void ListCount::readInPackets(ClientDataSet *list)
{
    // Only a list without a packet size gets the default of 100; one set to 50 keeps it.
    if (list && list->packetRecords() <= 0)
        list->setPacketRecords(kLinhasPorPacote);
}
