#pragma once

#include "engine/core/message_queue.h"
#include "engine/core/node.h"
#include "engine/core/signal.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// A one-shot countdown made by `SceneTree::create_timer`; keep the shared
// pointer only if you need `time_left`, the tree holds it until it fires.
class SceneTreeTimer : public Object {
	ENGINE_OBJECT(SceneTreeTimer, Object)
public:
	// Fires once this little is left: a whole number of ticks summed in
	// floating point falls a hair short of the time (the tolerance Timer,
	// Tween and AnimationPlayer use too).
	static constexpr double TIME_EPSILON = 1e-9;

	Signal<> timeout;
	double time_left = 0.0;
	bool process_always = true; // keeps counting while the tree is paused
	bool process_in_physics = false;
};

// A subsystem stepped by the tree: physics, tweens, audio. Added with
// `SceneTree::add_server`, owned by the tree.
class TreeServer {
public:
	virtual ~TreeServer() = default;
	// After the nodes' fixed-rate callbacks of a tick (movement, then overlaps).
	virtual void physics_step(double delta) { (void)delta; }
	// After the nodes' per-frame callbacks.
	virtual void frame_step(double delta) { (void)delta; }
};

// The running game: the root node, the current scene, pause, the end-of-frame
// queue of deferred calls and deletions, and the order of a frame:
//   input -> fixed-rate steps (node callbacks, servers, deferred calls)
//   -> per-frame callbacks -> servers -> deferred calls -> tree timers -> deletions.
// The main loop calls `physics_step` zero or more times, then `process_frame`.
class SceneTree {
public:
	Signal<> physics_frame; // at the start of every fixed-rate tick
	Signal<> process_frame_started;
	Signal<Node*> node_added;
	Signal<Node*> node_removed;

	SceneTree();
	~SceneTree();
	SceneTree(const SceneTree&) = delete;
	SceneTree& operator=(const SceneTree&) = delete;

	Node& root() { return *_root; }
	Node* current_scene() const { return _current_scene.get(); }
	// Names an existing child of the root as the current scene (the first scene of the app).
	void set_current_scene(Node* scene) { _current_scene = scene; }
	// Replaces the current scene at the end of the frame; the old one is freed then.
	void change_scene(std::unique_ptr<Node> scene);
	// Builds the scene with the loader the app set; false (and a log line) when it cannot.
	bool change_scene_to_file(std::string_view path);
	using SceneLoader = std::function<std::unique_ptr<Node>(std::string_view path)>;
	void set_scene_loader(SceneLoader loader) { _scene_loader = std::move(loader); }
	const SceneLoader& scene_loader() const { return _scene_loader; }

	// Game speed: the app runs this many seconds of game time (fixed-rate
	// ticks and frames) per second of real time. Never below 0.
	void set_time_scale(double scale) { _time_scale = scale > 0.0 ? scale : 0.0; }
	double get_time_scale() const { return _time_scale; }

	void set_pause(bool paused) { _paused = paused; }
	bool is_paused() const { return _paused; }

	void call_deferred(ObjectRef guard, std::function<void()> call) { _queue.push(std::move(guard), std::move(call)); }
	void call_deferred(std::function<void()> call) { _queue.push(std::move(call)); }
	MessageQueue& message_queue() { return _queue; }

	std::shared_ptr<SceneTreeTimer> create_timer(double seconds, bool process_always = true,
			bool process_in_physics = false);

	// Nodes of a group in tree order.
	std::vector<Node*> get_nodes_in_group(std::string_view group);
	Node* get_first_node_in_group(std::string_view group);
	bool has_group(std::string_view group) const;

	template <class T>
	T& add_server(std::unique_ptr<T> server) {
		T& ref = *server;
		_servers.push_back(std::move(server));
		return ref;
	}
	template <class T>
	T* get_server() const {
		for (const auto& server : _servers) {
			if (auto* typed = dynamic_cast<T*>(server.get())) {
				return typed;
			}
		}
		return nullptr;
	}

	// Delivers an input event: `_input` handlers (last in tree order first),
	// then the GUI hook, then `_unhandled_input`; a handled event stops.
	void input_event(InputEvent& event);
	using GuiInputHook = std::function<void(InputEvent&)>;
	void set_gui_input_hook(GuiInputHook hook) { _gui_input_hook = std::move(hook); }
	void set_input_as_handled();

	void physics_step(double delta);
	void process_frame(double delta);
	// Both at once, the way the headless loop runs a tick.
	void step(double delta) {
		physics_step(delta);
		process_frame(delta);
	}

	void quit(int exit_code = 0) {
		_quit_requested = true;
		_exit_code = exit_code;
	}
	bool quit_requested() const { return _quit_requested; }
	int exit_code() const { return _exit_code; }

	// True while the tree is being destroyed and its nodes leave it for good.
	bool is_closing() const { return _closing; }

	std::uint64_t get_frame() const { return _frames; }
	std::uint64_t get_physics_frame() const { return _physics_frames; }
	int node_count() const { return _node_count; }

	// Node plumbing; not for game code.
	void _node_entered(Node& node);
	void _node_exiting(Node& node);
	// A node switched a callback on or off (null: nodes changed order). The
	// lists hold every node that may run a callback, so only a node switched
	// on without a place in a list makes them be rebuilt.
	void _callbacks_changed(const Node* node);
	void _queue_delete(Node& node);
	// The node joined or leaves its group `get_groups()[which]`.
	void _group_changed(std::size_t which, Node& node, bool added);

private:
	enum List { PROCESS, PHYSICS, INPUT, UNHANDLED_INPUT, LIST_COUNT };
	void _rebuild_lists();
	void _run_pass(List list, double delta);
	std::size_t _insert_position(int list, const Node& node) const;
	void _place_pending();
	void _compact_lists();
	void _collect(Node& node);
	void _advance_timers(double delta, bool physics);
	void _flush_deletions();
	void _apply_scene_change();

	MessageQueue _queue;
	std::unique_ptr<Node> _root;
	NodeRef<Node> _current_scene;
	std::unique_ptr<Node> _pending_scene;
	bool _scene_change_pending = false;
	SceneLoader _scene_loader;
	std::vector<std::unique_ptr<TreeServer>> _servers;
	// A list entry keeps whether its node's callback runs (switched on, not
	// queued for deletion), so the passes skip idle nodes without reading them.
	struct ListEntry {
		Node* node = nullptr;
		bool on = false;
	};
	static bool _list_on(const Node& node, int list);
	std::vector<ListEntry> _lists[LIST_COUNT];
	std::vector<std::uint32_t> _ahead_slots; // room for a pass's slots of the entries on at its start
	bool _lists_dirty = true;
	std::vector<Node*> _pending; // entered since the last pass, in order of entry
	std::size_t _empty_list_slots = 0; // slots of nodes gone since the last rebuild
	std::vector<std::shared_ptr<SceneTreeTimer>> _timers;
	std::vector<ObjectRef> _delete_queue;
	std::vector<ObjectRef> _spare_delete_queue; // the other list of _flush_deletions, empty
	// A member leaving empties its place; the places are closed up when the
	// group is read or half of them are empty.
	struct Group {
		std::vector<Node*> nodes;
		std::size_t holes = 0;
		bool dirty = false;
	};
	// Closes the empty places, sorts a dirty group when asked, and tells the members their places.
	static void _settle_group(const std::string& name, Group& group, bool sort);
	std::unordered_map<std::string, Group, detail::StringHash, std::equal_to<>> _groups;
	GuiInputHook _gui_input_hook;
	InputEvent* _current_input = nullptr;
	double _time_scale = 1.0;
	bool _paused = false;
	bool _closing = false;
	bool _quit_requested = false;
	int _exit_code = 0;
	int _node_count = 0;
	std::uint64_t _frames = 0;
	std::uint64_t _physics_frames = 0;
};

} // namespace engine
