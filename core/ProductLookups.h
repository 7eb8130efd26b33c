#pragma once

#include <QString>
#include <QVariantList>

class ClientDataSet;

// The products as the shared product picker finds them: the summary search, the full row of the
// chosen product and the product types. The products module (ProductsData) is one; a file below
// the products area that needs only these includes this header and reaches them through
// productLookups(). Conditions and orders given by callers are SQL text that begins with " and"
// (or " order by").
class ProductLookups
{
public:
    ProductLookups(const ProductLookups &) = delete;
    ProductLookups &operator=(const ProductLookups &) = delete;

    // The full product row for the caller's condition, into cdsConsProduto; the condition may
    // use bound values (:pa0, ...) given in params.
    virtual bool LocalizaProdutoEmpresa(const QString &pSqlCompl,
                                        const QVariantList &params = {}) = 0;
    // The summary row into cdsConsProdutoRes, once per product and stock row.
    virtual bool LocalizaProdutoEmpresaCDS_Resumo(const QString &sWhere,
                                                  const QString &sOrdem) = 0;

    // --- datasets -----------------------------------------------------------------------------
    ClientDataSet *cdsConsProdutoRes = nullptr;
    ClientDataSet *cdsTIPOPRODUTO = nullptr;

protected:
    ProductLookups() = default;
    ~ProductLookups() = default;
};

// The product lookups of the products module, made at start with it (the test fixture makes one
// per case). Reaching them before the module is made is a programming error. The screens below
// the products area reach the module only through here: the products area names the function
// that answers it when the library loads.
ProductLookups &productLookups();
void provideProductLookups(ProductLookups &(*provider)());
