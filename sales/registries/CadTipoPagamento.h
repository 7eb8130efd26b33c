#pragma once

#include "core/FormBase.h"

class QCheckBox;
class QComboBox;

// "Tipos de Pagamentos/Recebimento": the means each payment of a sale is made by (cash,
// cheque, card, store credit), with the flags the sale, the cash book and bank collection
// follow and the NFC-e payment means and card brand codes.
class TfCadTipoPagamento : public TfFormBase
{
    Q_OBJECT
public:
    explicit TfCadTipoPagamento(QWidget *owner = nullptr);

    QLineEdit *DBEditID, *DBEditDescricao, *DBEditComissao, *DBEditTarifaCartao;
    QCheckBox *DBCheckBoxVinculado, *DBCheckBoxGerarReceber, *DBCheckBoxChamaCheque,
        *DBCheckBoxSomarCaixa, *DBCheckBoxGeraCobranca, *DBCheckBoxInformarValoresPDV;
    QComboBox *DBLookupNFCePagto, *DBLookupNFCeBandeira, *DBLookupBancoConta;
    QFrame *pBancoConta;
    QLabel *lblDadosConta;

public slots:
    void FormShow() override;
    void FormClose() override;
    void pagCadastroShow() override;
    void ac_incluirExecute() override;
    void ac_salvarExecute() override;
    void ac_visualizarExecute() override;
    void ac_imprimirExecute() override;
    void DBCheckBoxGeraCobrancaClick();

private:
    void mostrarConta();
};
