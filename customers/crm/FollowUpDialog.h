#pragma once

#include "core/FormBaseLancamentos.h"

class ClientDataSet;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QTimeEdit;
class RadioGroup;

// The entry dialog of one follow-up contact (a customer's or a supplier's): channel, person
// contacted, day and hour, reason and sub-reason, who called whom, and the conversation. The
// caller sets the mode and the partner's id, shows it modally and, when bConfirmar, reads
// iID: the saved row's key.
class FollowUpDialog : public TfFormBaseLancamentos
{
    Q_OBJECT
public:
    QComboBox *dblCanalContato;
    QLineEdit *edtContato;
    QDateEdit *dtpData;
    QTimeEdit *dtpHora;
    RadioGroup *rgMotivo;
    RadioGroup *rgTipoContato;
    QComboBox *cbMotivoTipo;
    QPlainTextEdit *mmoConversa;

    // The sub-reasons offered for a reason.
    static QStringList motivosTipo(const QString &motivo);

public slots:
    void FormShow() override;
    void bbGravarClick() override;
    // Refills the sub-reason list after the reason changed.
    void rgMotivoClick();

protected:
    FollowUpDialog(ClientDataSet *dataSet, const char *partnerColumn, QWidget *owner);
    // The partner whose follow-up a new row is.
    virtual int idParceiro() const = 0;

private:
    QString m_partnerColumn;
};
