#pragma once

#include "core/FormBaseDialogo.h"

class DataGrid;
class QLineEdit;
class QPushButton;

// The sector picker as two lists ("Consulta Setor/Sub Setor Produto"): sectors searched by
// id or description on top, the chosen sector's sub-sectors below. The caller shows it
// modally and reads the fields after it closes.
class TfrmConsSetorSubSetor : public TfFormBaseDialogo
{
    Q_OBJECT
public:
    explicit TfrmConsSetorSubSetor(QWidget *owner = nullptr);

    bool Confirmou = false;
    int ID_Setor = 0;
    QString NomeSetor;
    int ID_SubSetor = 0; // 0 when no sub-sector was listed
    QString NomeSubSetor;

    QLineEdit *edtIDSetor;
    QLineEdit *edtDescricaoSetor;
    QPushButton *bbLocalizarSetor;
    DataGrid *DBGridSetor;
    QLineEdit *edtIDSubSetor;
    QLineEdit *edtDescricaoSubSetor;
    QPushButton *bbLocalizarSubSetor;
    DataGrid *DBGridSubSetor;
    QPushButton *bbOK;
    QPushButton *bbCancelar;

public slots:
    void FormShow();
    void bbLocalizarSetorClick();
    void bbLocalizarSubSetorClick();
    void bbOKClick();
    void bbCancelarClick();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    bool m_subListado = false;
};
