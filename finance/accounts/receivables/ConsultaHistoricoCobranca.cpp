/*
 * Builds a small window that shows the collection history in a read-only grid with a close button.
 * It runs no query: the grid looks straight at the shared dataset, so the caller has to select the
 * rows before opening it.
 */
#include "finance/accounts/receivables/ConsultaHistoricoCobranca.h"

#include "data/DMClient2.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

TfrmConsultaHistoricoCobranca::TfrmConsultaHistoricoCobranca(QWidget *owner) : TfFormBaseDialogo(owner)
{
    setObjectName(QStringLiteral("frmConsultaHistoricoCobranca"));
    setWindowTitle(QStringLiteral("Consulta Histórico de Cobrança"));
    resize(720, 380);
    auto *layout = new QVBoxLayout(this);
    GridHistorico = new DataGrid(this);
    GridHistorico->setObjectName(QStringLiteral("GridHistorico"));
    GridHistorico->setReadOnly(true);
    GridHistorico->setDataSet(DMClient2->cdsHistorico_Cobranca);
    // The two lists are parallel: the title at each position belongs to the column at the same
    // position.
    GridHistorico->dataModel()->setColumns(
        {QStringLiteral("DATA"), QStringLiteral("HORA"), QStringLiteral("OCORRENCIA")},
        {QStringLiteral("Data"), QStringLiteral("Hora"), QStringLiteral("Ocorrência")});
    // The occurrence text is the last column and takes the width the date and time leave.
    GridHistorico->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(GridHistorico, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    bbFechar = new QPushButton(QStringLiteral("Fechar"), this);
    bbFechar->setObjectName(QStringLiteral("bbFechar"));
    connect(bbFechar, &QPushButton::clicked, this, &QDialog::accept);
    botoes->addWidget(bbFechar);
    layout->addLayout(botoes);
}
