#include "scene/branches.h"

#include <bitset>

#include "core/errors.h"
#include "expr/eval.h"

namespace vistrel {
namespace {

constexpr size_t MAX_IF_DEPTH = 15;

// A bit for each `if` being read, from the outermost.
std::bitset<MAX_IF_DEPTH> skipped;
size_t depth = 0;

}  // namespace

bool is_branch_active() { return skipped.none(); }

void begin_if(const Expr& condition) {
    if (depth == MAX_IF_DEPTH) report_parse_error("Too many nested ifs: there may be %zu", MAX_IF_DEPTH);
    const bool holds = is_branch_active() && eval_scalar(nullptr, *condition).value_or(0) != 0;
    skipped[depth++] = !holds;
}

void begin_else() { skipped[depth - 1].flip(); }

void end_if() { skipped[--depth] = false; }

}  // namespace vistrel
