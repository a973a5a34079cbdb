#pragma once

#include <string>
#include <utility>
#include <vector>

namespace game {

// One HTTP POST, blocking, with the body and headers given. The bug report
// posts through this seam so tests answer with a fake and never touch the
// network.
class HttpClient {
public:
	struct Request {
		std::string url;
		std::vector<std::pair<std::string, std::string>> headers; // name, value
		std::string body;
		long timeout_seconds = 30;
	};

	struct Response {
		// False when no answer came at all (refused address, connection
		// or TLS failure, timeout); `error` then says why, `status` is 0.
		bool completed = false;
		long status = 0;
		std::string body;
		std::string error;
	};

	virtual ~HttpClient() = default;
	virtual Response post(const Request& request) = 0;
};

// The real client over libcurl: certificates and host names verified, no
// redirects followed, only the scheme of the address itself allowed
// (https, or http when the caller chose it), the whole exchange bounded by
// the request's timeout and the answer by MAX_RESPONSE_BYTES.
class CurlHttpClient final : public HttpClient {
public:
	static constexpr std::size_t MAX_RESPONSE_BYTES = 1 << 20;
	Response post(const Request& request) override;
};

} // namespace game
