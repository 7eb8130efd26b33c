#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Replicar Nota fiscal": splits the quote into a sale of the typed percentage of every line and
// a complement sale with the rest.
class TfrmReplicarNota : public QDialog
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
