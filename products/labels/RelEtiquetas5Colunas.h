#pragma once

#include "platform/report/Report.h"

#include <QObject>

class ClientDataSet;
class QWidget;

// The price labels on sheets for ink-jet and laser printers, one label per row of the label
// rows (ID, Preco, Codigo, Descricao, Referencia), filling each row of cells before the next.
// The screen picks a sheet and may hide or move parts of the cell before previewing.
class TfRelEtiquetas5Colunas : public QObject
{
    Q_OBJECT
public:
    enum class Folha {
        CincoComBarra, // A4, 5 x 13, barcode
        CincoSemBarra, // A4, 5 x 13, top line, date and code as text
        TresColunas,   // Letter, 3 x 10
        QuatroColunas, // A4, 4 x 5, barcode
    };

    explicit TfRelEtiquetas5Colunas(QObject *owner = nullptr);

    void setDataSet(ClientDataSet *dataSet);

    Report::Definition RLReportTeste;    // five columns with barcode
    Report::Definition RLReportSemBarra; // five columns without barcode
    Report::Definition RelEtiqueta3colunas;
    Report::Definition RelEtiqueta4colunas;

    // Five columns without barcode: the top line and the price.
    Report::Label *RLLabelLinha1 = nullptr;
    Report::Element *RLDBTextPrecoSemBarra = nullptr;
    // Three columns.
    Report::Element *RLDBText3Preco = nullptr;
    Report::Element *RLBarcode3 = nullptr;
    Report::Element *RLLabel3Codigo = nullptr;
    Report::Element *RLDBText3Codigo = nullptr;
    Report::Element *RLDBText3Referencia = nullptr;

    Report::Definition &relatorio(Folha folha);
    Report::Document Renderizar(Folha folha);
    void PreviewModal(Folha folha, QWidget *parent = nullptr);
};
