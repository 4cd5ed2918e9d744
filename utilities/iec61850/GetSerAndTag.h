#pragma once
// TGetSerAndTag: the import form of "importtags". The operator connects to
// the server, ticks tags in the one tree and confirms with "Готово"; the
// ticked tags become the rows of the result file.
#include "IecBrowse.h"
#include "TagImportForm.h"

namespace qrv::iecimport {

class TGetSerAndTag : public util::TTagImportForm {
    Q_OBJECT
public:
    TGetSerAndTag(const util::TUtilityContext& context, iec61850::IIedBackend& backend,
                  util::TFormWait wait = util::BlockingFormWait, QWidget* parent = nullptr);

    TIecBrowse& Browse() { return browse_; }
    void btnConnectClick() override { browse_.btnConnectClick(); }

private:
    void FirstShow() override;
    bool AnyTagTicked() const override;
    util::TResultWrite WriteTickedTags() override;

    TIecBrowse browse_;
};

void RunIec61850ImportForm(const std::string& server, const std::string& csvFile, const util::TUtilityContext& context,
                           iec61850::IIedBackend& backend, const util::TFormWait& wait = util::BlockingFormWait);

}  // namespace qrv::iecimport
