#include "engine/core/signal.h"

namespace engine::detail {

ConnectionId next_connection_id() {
	static ConnectionId next = 1; // ids only need to be unique; no other state
	return next++;
}

} // namespace engine::detail
