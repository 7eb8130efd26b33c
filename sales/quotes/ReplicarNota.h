#pragma once

#include "core/FormBaseDialogo.h"

class QLineEdit;
class QPushButton;

// "Replicar Nota fiscal": splits the quote into a sale of the typed percentage of every line and
// a complement sale with the rest. It creates sales: it opens, and replicates, only with the
// sales' right to insert, whoever opens it.
class TfrmReplicarNota : public TfFormBaseDialogo
{
    Q_OBJECT
public:
    TfrmReplicarNota(QWidget *owner, int idOrcamento);

    QLineEdit *editPercentual;
    QPushButton *SpeedButton1;
    QPushButton *sbImportaConsignado;

public slots:
    void SpeedButton1Click();

private:
    int m_idOrcamento;
};
