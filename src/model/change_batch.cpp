// Running transforms as rewrites: one alone, or several in a row within one rewrite.
#include "model/change_batch.h"

#include <algorithm>

namespace model {
namespace {

// The transforms as a chain: the lines transform i writes go to transform i + 1, those of the
// last one to the rewrite. A transform that abandons cuts the chain at itself; the ones before
// it go on to the end, since one of them may abandon too and is then the one to name.
class Chain {
public:
    explicit Chain(const std::vector<LineTransform*>& transforms) : transforms_(transforms) {
        for (size_t i = 0; i < transforms.size(); ++i) writers_.emplace_back(*this, i);
    }
    void eachLine(const std::string& line, LineWriter& out) {
        out_ = &out;
        feed(0, line);
    }
    void atEnd(LineWriter& out) {
        out_ = &out;
        for (size_t i = 0; i < transforms_.size() && i < cutAt_; ++i)
            transforms_[i]->atEnd(writers_[i]);
        if (cutAt_ < transforms_.size()) out.abandon();
    }
    size_t cutAt() const { return cutAt_; }

private:
    // Where transform i writes.
    class Stage final : public LineWriter {
    public:
        Stage(Chain& chain, size_t index) : chain_(&chain), index_(index) {}
        void writeLine(const std::string& line) override { chain_->feed(index_ + 1, line); }
        void abandon() override { chain_->cutAt_ = std::min(chain_->cutAt_, index_); }

    private:
        Chain* chain_;
        size_t index_;
    };

    // A line for transform i (past the last one: for the rewrite), unless the chain is cut at
    // or before it.
    void feed(size_t i, const std::string& line) {
        if (i >= cutAt_) return;
        if (i == transforms_.size()) return out_->writeLine(line);
        transforms_[i]->eachLine(line, writers_[i]);
    }

    const std::vector<LineTransform*>& transforms_;
    LineWriter* out_ = nullptr;
    std::vector<Stage> writers_;
    size_t cutAt_ = static_cast<size_t>(-1);
};

}  // namespace

RewriteOutcome RewriteWith(const KeyFilePaths& paths, LineTransform& transform,
                           const RewriteSettings& settings) {
    return RewriteKeyFile(
        paths, [&](const std::string& line, LineWriter& out) { transform.eachLine(line, out); },
        [&](LineWriter& out) { transform.atEnd(out); }, settings);
}

BatchOutcome RewriteWithAll(const KeyFilePaths& paths,
                            const std::vector<LineTransform*>& transforms,
                            const RewriteSettings& settings) {
    Chain chain(transforms);
    BatchOutcome batch;
    batch.outcome = RewriteKeyFile(
        paths, [&](const std::string& line, LineWriter& out) { chain.eachLine(line, out); },
        [&](LineWriter& out) { chain.atEnd(out); }, settings);
    if (batch.outcome.kind == RewriteOutcome::Kind::Abandoned) batch.abandonedBy = chain.cutAt();
    return batch;
}

}  // namespace model
