/*
 * Defines the three score registers that evaluation and search write.
 */
#include "computer/evaluation.h"

namespace quillmere {

Value score_mover;
Value score_next;
Value score_prev;

}  // namespace quillmere
