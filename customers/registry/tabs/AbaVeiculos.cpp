/*
 * Builds a vehicle table that has headings but no rows, and ignores the customer it is given.
 */
#include "customers/registry/tabs/ClienteAbas.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

// The vehicle page belongs to the service orders and does nothing yet.

namespace {

// The number of titles fixes the number of columns, so adding a title is enough to add a column.
// Cells cannot be edited, and the last column stretches over whatever width is left.
QTableWidget *grade(QWidget *parent, const char *nome, const QStringList &titulos)
{
    auto *t = new QTableWidget(0, int(titulos.size()), parent);
    t->setObjectName(QString::fromLatin1(nome));
    t->setHorizontalHeaderLabels(titulos);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

} // namespace

AbaVeiculos::AbaVeiculos(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tabVeiculos"));
    auto *layout = new QVBoxLayout(this);
    GridVeiculos = grade(this, "GridVeiculos",
                         {QStringLiteral("Código"), QStringLiteral("Marca"), QStringLiteral("Modelo"),
                          QStringLiteral("Placa"), QStringLiteral("Ano")});
    layout->addWidget(GridVeiculos, 1);
}

void AbaVeiculos::mostrarCliente(int) {}
