#pragma once

#include "platform/report/Report.h"

#include <QObject>

class QWidget;

// The patient's record numbers, one block per row of DM_Client_Clinica's
// cdsCL_CLiente_NUm_Prontuario as the caller selected it: the record number large and bold
// under "Número do Prontuário", the patient's name under "Nome" and the speciality.
class TfrmRelClienteNumProntuario : public QObject
{
    Q_OBJECT
public:
    explicit TfrmRelClienteNumProntuario(QObject *owner = nullptr);

    Report::Definition RLReport;

    Report::Document Renderizar() const;
    void PreviewModal(QWidget *parent = nullptr) const;
};
