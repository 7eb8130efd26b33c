#pragma once

#include "platform/report/Report.h"

#include <QObject>

class QWidget;

// The shipping label of a sale's customer: one address label over
// DMRelClient->cdsRelEtiquetaNFCupom (name, street and number, district, CEP, city/UF, phone).
class TRelEtiquetasNFCupom : public QObject
{
    Q_OBJECT
public:
    explicit TRelEtiquetasNFCupom(QObject *owner = nullptr);

    Report::Definition RLReport;

    // Selects the label of the customer of the current company and previews it modally;
    // false when the customer has no label (nothing is shown).
    static bool Visualizar(int idCliente, QWidget *parent = nullptr);
    // The same when the company's settings print the label of a sale
    // (IMPRIMIR_ETIQUETA_NFCUPOM "S"); otherwise nothing.
    static void VisualizarQuandoConfigurado(int idCliente, QWidget *parent = nullptr);
};
