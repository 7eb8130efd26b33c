#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

class ClientDataSet;
class DataGrid;
class QLabel;

// Rows a list a screen searches reads at a time: a few screenfuls.
constexpr int kLinhasPorPacote = 100;

// The count under a searched list and its "Próximo pacote" link, the same on every screen:
// "Quantidade de Registros : " and the rows of the list; while the list is still being read,
// the rows in so far and " (carregando...)" when they come by themselves, or
// " (há mais registros)" with the link shown when they come as the user asks.
class ListCount : public QObject
{
public:
    static const QString kQuantidade; // "Quantidade de Registros : "

    ListCount(DataGrid *grid, QLabel *count, QLabel *nextPacket, QObject *parent);

    // Writes the count of the grid's list and follows the list as its rows come.
    void show();
    // Reads the list's next packet; the rows it brought (0 when none were left).
    int nextPacket();
    // A list the screen searches reads in packets (a plain list outside a transaction does).
    static void readInPackets(ClientDataSet *list);

private:
    DataGrid *m_grid;
    QLabel *m_count;
    QLabel *m_nextPacket;
    QList<QMetaObject::Connection> m_following;
};
