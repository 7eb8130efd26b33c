#pragma once

#include "core/FormBaseParamRelatorio.h"
#include "core/FormBaseRelatorio.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RadioGroup;

// The three prints of goods lent to customers: by seller and customer with the products
// (TfRelConsignadoCliVendedor), by seller and customer in one line each
// (TfRelConsignadoCliVendResumo) and by customer with the products (TfRelConsignadoCliente).
class TfRelConsignadoCliVendedor : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelConsignadoCliVendedor(QObject *owner = nullptr, bool porVendedor = true);
    Report::Label *rlMensagem = nullptr;
};

class TfRelConsignadoCliVendResumo : public TfFormBaseRelatorio
{
    Q_OBJECT
public:
    explicit TfRelConsignadoCliVendResumo(QObject *owner = nullptr);
    Report::Label *rlMensagem = nullptr;
};

class TfRelConsignadoCliente : public TfRelConsignadoCliVendedor
{
    Q_OBJECT
public:
    explicit TfRelConsignadoCliente(QObject *owner = nullptr) : TfRelConsignadoCliVendedor(owner, false) {}
};

// "Relatório - Consignado Cliente": the goods lent to customers in a period of the lending
// date, by seller, customer and product.
class TfParamRelConsignadoCliente : public TfFormBaseParamRelatorio
{
    Q_OBJECT
public:
    explicit TfParamRelConsignadoCliente(QWidget *owner = nullptr);

    RadioGroup *rgModeloRelatorio;
    QLineEdit *edtCodigoCliente, *edtCodigoVendedor, *edtCodigoProduto;
    QLabel *LClienteDescricao, *LVendedorDescricao, *LProdutoDescricao;
    QLabel *LabelCliente, *Label4, *LabelProduto;
    QPushButton *bbLocalizaCliente, *bbLocalizaVendedor, *bbLocalizaProduto;
    QCheckBox *cboxMostrarApenasSaldo, *cboxGerouVenda;

    // The condition; a code that is not a whole number is refused.
    QString Condicao() const;
    QString Legenda() const;
    void GerarConsultaSQL();

public slots:
    void bbVisualizarClick() override;
    void bbLocalizaClienteClick();
    void bbLocalizaVendedorClick();
    void bbLocalizaProdutoClick();
    void LabelClienteClick();
    void Label4Click();
    void LabelProdutoClick();
};
