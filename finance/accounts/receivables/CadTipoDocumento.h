#pragma once

#include "core/FormBase.h"

// The registry of the document types that classify receivables and payables (TIPODOCUMENTO),
// with its list and its record sheet. The other screens bind to the shared list, which is
// read anew when this registry changed it.
class TfCadTipoDocumento : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadTipoDocumento(QWidget *owner = nullptr);

    QLineEdit *DBEditID, *DBEditDescricao;

public slots:
    void ac_visualizarExecute() override;
    void pagCadastroShow() override;
    void ac_imprimirExecute() override;
    void FormClose() override;
};
