#pragma once

#include "core/FormBaseDialogo.h"

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The sector picker as a tree ("Consulta Seto / Sub-Setor"): sectors with their sub-sectors
// below them. The caller sets ID_Setor (-1 for every sector, or a sector whose row it opened
// in DMServer->sdsProdutoSetor), shows it modally and reads the fields after it closes.
class TfConsultaSetorSubSetor : public TfFormBaseDialogo
{
    Q_OBJECT
public:
    explicit TfConsultaSetorSubSetor(QWidget *owner = nullptr);

    int ID_Setor = -1;
    QString NomeSetor;
    int ID_SubSetor = 0; // -1 when a sector node was chosen
    QString NomeSubSetor;
    bool Confirmou = true;

    QTreeWidget *TreeView1;
    QPushButton *bbOK;
    QPushButton *bbCancelar;

public slots:
    void FormShow();
    void bbOKClick();
    void bbCancelarClick();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void MontarArvore();
};
