/*
 * Forwards a part's dirty bits to the node owning it.
 */
#include "platform/NodeComponent.h"

#include "platform/Node.h"

namespace marbleth {

void NodeComponent::MarkDirty(uint32_t bits) {
  owner_->MarkDirty(bits);
}

}  // namespace marbleth
