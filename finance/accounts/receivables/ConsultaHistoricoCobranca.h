#pragma once

#include "core/FormBaseDialogo.h"

class DataGrid;
class QPushButton;

// "Consulta Histórico de Cobrança": what was done to collect one receivable (date, time,
// occurrence), as DMClient2->cdsHistorico_Cobranca holds it after the caller's selection.
class TfrmConsultaHistoricoCobranca : public TfFormBaseDialogo
{
    Q_OBJECT
public:
    explicit TfrmConsultaHistoricoCobranca(QWidget *owner = nullptr);

    DataGrid *GridHistorico;
    QPushButton *bbFechar;
};
