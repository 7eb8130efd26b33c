#pragma once

#include <QDialog>

class QDateEdit;
class QLabel;
class QPushButton;

// Asks for a date range before a report runs. The caller writes its prompt into
// lblDescricao, shows the dialog modally and, when bConfirmado, reads the two dates (their
// order is the caller's to check).
class TfrmParamPeriodo : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmParamPeriodo(QWidget *owner = nullptr);

    QLabel *lblDescricao;
    QDateEdit *dtpInicio;
    QDateEdit *dtpFim;
    QPushButton *bbVisualizar;
    QPushButton *bbCancelar;
    bool bConfirmado = false;

public slots:
    void bbVisualizarClick();
    void bbCancelarClick();
};
