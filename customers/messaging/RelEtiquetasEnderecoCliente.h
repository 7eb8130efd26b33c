#pragma once

#include "platform/report/Report.h"

#include <QObject>

class QWidget;

// Mailing labels of the selected customers on letter paper, two or three across.
class TfRelEtiquetasEnderecoCliente : public QObject
{
    Q_OBJECT
public:
    explicit TfRelEtiquetasEnderecoCliente(int colunas, QObject *owner = nullptr);

    Report::Definition RLReport;
    // The birth line ("Nascido(a) em :" day/month) under the address; off unless asked for.
    bool mostrarNascimento = false;

    Report::Document Renderizar() const;
    void PreviewModal(QWidget *parent = nullptr) const;
};
