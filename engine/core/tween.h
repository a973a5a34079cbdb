#pragma once

#include "engine/core/easing.h"
#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// Changes values over time: a sequence of steps, each a set of tweeners that
// run side by side (a move and a turn, a fade and a shrink); a step starts
// when every tweener of the previous one is done. A tween is a node: make it
// the child of what it animates, so it is freed (and stops) with it.
//
//   tween.tween_property(sprite, &Node2D::get_position, &Node2D::set_position, Vector2(10, 0), 0.5)
//   		.set_trans(Transition::EXPO).set_ease(Ease::OUT);
//   tween.parallel().tween_property(sprite, &Node2D::get_rotation, &Node2D::set_rotation, 0.0, 0.5);
//   tween.tween_callback(this, &Weapon::end_attack);
//
// It runs as soon as it has steps and advances with the frame time (or with
// the fixed-rate update, see set_process_callback); it stops while the tree
// is paused unless its process mode says otherwise. Time left over when a
// step ends goes on to the next one, so a 0.5 s move followed by a call
// makes the call on the 30th tick at 60 ticks a second.
//
// Targets are held by handle: when one is freed the whole tween stops (is
// killed) without touching it, and `finished` is not sent. Once the tween or
// its owner is queued for deletion it makes no more calls. After the tween
// finished or was killed, the next call that builds a sequence (tween_*,
// set_loops, set_trans, ...) starts a new one from the default settings; so a
// single tween child can serve one attack after another.
class Tween : public Node {
	ENGINE_NODE(Tween, Node)
public:
	enum class ProcessCallback { IDLE, PHYSICS };

	// Every step of every loop has run. Not sent when the tween is killed or stopped.
	Signal<> finished;

	// One member of a step. Made by the tween_* calls and owned by the tween;
	// keep the reference only for the chained set-up calls.
	class Tweener {
	public:
		virtual ~Tweener() = default;
		Tweener(const Tweener&) = delete;
		Tweener& operator=(const Tweener&) = delete;

	protected:
		Tweener() = default;
		enum class Result { RUNNING, DONE, TARGET_LOST };
		// Uses up to `delta` seconds; when DONE, leaves in `delta` the time it did not need.
		virtual Result _step(double& delta) = 0;
		// Back to its start, for the next loop or a replay.
		virtual void _reset() = 0;

	private:
		friend class Tween;
		bool _done = false;
	};

	// Moves a value from a start to a final value, calling a setter on every advance.
	template <class T>
	class ValueTweener final : public Tweener {
		static_assert(IS_BLENDABLE<T>, "tweens blend double, Vector2 and Color values");

	public:
		// Made by Tween::tween_property and Tween::tween_method.
		ValueTweener(ObjectRef target, bool guarded, std::function<T()> getter, std::function<void(const T&)> setter,
				T final_value, double duration, Transition transition, Ease ease)
			: _target(std::move(target)), _getter(std::move(getter)), _setter(std::move(setter)),
			  _final(final_value), _duration(duration), _transition(transition), _ease(ease), _guarded(guarded) {}

		ValueTweener& set_trans(Transition transition) {
			_transition = transition;
			return *this;
		}
		ValueTweener& set_ease(Ease ease) {
			_ease = ease;
			return *this;
		}
		// Waits this long after its step began before it starts moving.
		ValueTweener& set_delay(double seconds) {
			_delay = seconds > 0.0 ? seconds : 0.0;
			return *this;
		}
		// Starts from `value` rather than from what the target holds when this tweener begins.
		ValueTweener& from(const T& value) {
			_from = value;
			return *this;
		}
		// The final value is an offset added to the start value.
		ValueTweener& as_relative() {
			_relative = true;
			return *this;
		}

	protected:
		Result _step(double& delta) override {
			if (_guarded && !_target.is_valid()) {
				return Result::TARGET_LOST;
			}
			_elapsed += delta;
			if (_elapsed < _delay - TIME_EPSILON) {
				delta = 0.0;
				return Result::RUNNING;
			}
			if (!_begun) {
				// The start is read when the move begins, so a step can carry on from where the last one left.
				_start = _from ? *_from : (_getter ? _getter() : _final);
				_end = _relative ? add_values(_start, _final) : _final;
				_begun = true;
			}
			const double time = _elapsed - _delay;
			if (time < _duration - TIME_EPSILON) {
				_setter(blend_values(_start, _end, apply_easing(_transition, _ease, time / _duration)));
				delta = 0.0;
				return Result::RUNNING;
			}
			_setter(_end);
			delta = time > _duration ? time - _duration : 0.0;
			return Result::DONE;
		}
		void _reset() override {
			_elapsed = 0.0;
			_begun = false;
		}

	private:
		ObjectRef _target;
		std::function<T()> _getter; // empty: the start comes from `from`
		std::function<void(const T&)> _setter;
		std::optional<T> _from;
		T _final;
		T _start{};
		T _end{};
		double _duration;
		double _delay = 0.0;
		double _elapsed = 0.0;
		Transition _transition;
		Ease _ease;
		bool _guarded;
		bool _relative = false;
		bool _begun = false;
	};

	// Calls a function once, when its step begins (plus its delay).
	class CallbackTweener final : public Tweener {
	public:
		CallbackTweener(ObjectRef guard, bool guarded, std::function<void()> call)
			: _guard(std::move(guard)), _call(std::move(call)), _guarded(guarded) {}
		CallbackTweener& set_delay(double seconds) {
			_delay = seconds > 0.0 ? seconds : 0.0;
			return *this;
		}

	protected:
		Result _step(double& delta) override;
		void _reset() override { _elapsed = 0.0; }

	private:
		ObjectRef _guard;
		std::function<void()> _call;
		double _delay = 0.0;
		double _elapsed = 0.0;
		bool _guarded;
	};

	// Waits; a step of its own, or a lower bound on a parallel step's length.
	class IntervalTweener final : public Tweener {
	public:
		explicit IntervalTweener(double duration) : _duration(duration) {}

	protected:
		Result _step(double& delta) override;
		void _reset() override { _elapsed = 0.0; }

	private:
		double _duration;
		double _elapsed = 0.0;
	};

	// Slack that keeps a sum of 1/60 s ticks from ending a 0.5 s step one tick late.
	static constexpr double TIME_EPSILON = 1e-9;

	~Tween() override;

	// Moves a property of `target` (read with `getter` when the move begins,
	// written with `setter`) to `final_value` over `duration` seconds.
	template <class Target, class C, class G, class Arg>
		requires std::is_base_of_v<Object, Target> && std::is_base_of_v<C, Target>
	ValueTweener<std::decay_t<G>>& tween_property(Target* target, G (C::*getter)() const, void (C::*setter)(Arg),
			std::type_identity_t<std::decay_t<G>> final_value, double duration) {
		using T = std::decay_t<G>;
		C* object = target;
		std::function<T()> get = [object, getter]() { return T((object->*getter)()); };
		std::function<void(const T&)> set = [object, setter](const T& value) { (object->*setter)(value); };
		return _add(std::make_unique<ValueTweener<T>>(ObjectRef(target), true, std::move(get), std::move(set),
				final_value, _checked_duration(duration), _transition, _ease));
	}

	// Calls `setter` with values going from `from` to `to` over `duration`
	// seconds. With a `guard`, the tween stops once the guard is freed;
	// without one (null) the caller keeps what the setter touches alive.
	template <class T, class F>
		requires std::is_invocable_v<F&, const T&>
	ValueTweener<T>& tween_method(const Object* guard, F&& setter, T from, std::type_identity_t<T> to,
			double duration) {
		auto& tweener = _add(std::make_unique<ValueTweener<T>>(ObjectRef(guard), guard != nullptr, nullptr,
				std::function<void(const T&)>(std::forward<F>(setter)), to, _checked_duration(duration), _transition,
				_ease));
		tweener.from(from);
		return tweener;
	}

	// Calls `method` of `receiver`; the tween stops instead if `receiver` was freed.
	template <class Target, class C>
		requires std::is_base_of_v<Object, Target> && std::is_base_of_v<C, Target>
	CallbackTweener& tween_callback(Target* receiver, void (C::*method)()) {
		C* object = receiver;
		return tween_callback(receiver, [object, method]() { (object->*method)(); });
	}
	// Calls `call`; with a `guard`, the tween stops instead if the guard was freed.
	CallbackTweener& tween_callback(const Object* guard, std::function<void()> call);
	CallbackTweener& tween_callback(std::function<void()> call) { return tween_callback(nullptr, std::move(call)); }
	// A step that only waits.
	IntervalTweener& tween_interval(double seconds);

	// The next tweener joins the last step instead of starting a new one.
	Tween& parallel();
	// From now on every tweener joins the last step (or, with false, starts its own).
	Tween& set_parallel(bool parallel = true);
	// The next tweener starts a new step, even in parallel mode.
	Tween& chain();
	// Runs the whole sequence this many times; 0 or less: until killed.
	// Every loop reads its start values again.
	Tween& set_loops(int loops = 0);
	// The curve of the tweeners added after this call (LINEAR, IN_OUT until set).
	Tween& set_trans(Transition transition);
	Tween& set_ease(Ease ease);

	void set_process_callback(ProcessCallback callback);
	ProcessCallback get_process_callback() const { return _callback; }

	// Resumes after pause() or stop(); after the tween finished, runs it again from its start.
	void play();
	// Holds where it is.
	void pause();
	// Goes back to the start of the sequence and holds there; play() runs it again.
	void stop();
	// Drops every step: nothing more happens and `finished` is not sent.
	void kill();
	// Has steps left to run and is not paused or stopped.
	bool is_running() const { return !_steps.empty() && !_done && !_held; }
	// Whether the current sequence has steps that can still run or be replayed.
	bool has_steps() const { return !_steps.empty(); }
	// Loops completed in the current run.
	int get_loops_done() const { return _loops_done; }

	// Advances by `delta` seconds; what the tree's update does, public for tools and tests.
	void advance(double delta);

protected:
	void _ready();
	void _process(double delta);
	void _physics_process(double delta);

private:
	using Step = std::vector<std::unique_ptr<Tweener>>;

	template <class W>
	W& _add(std::unique_ptr<W> tweener) {
		W& ref = *tweener;
		_append(std::move(tweener));
		return ref;
	}
	void _append(std::unique_ptr<Tweener> tweener);
	void _begin_building();
	void _run(double delta, const ObjectRef& self);
	bool _going_away() const;
	void _rewind();
	void _update_processing();
	static double _checked_duration(double duration);

	std::vector<Step> _steps;
	std::vector<Step> _retired; // killed while advancing; freed once the advance unwinds
	std::size_t _current = 0;
	int _loops = 1;
	int _loops_done = 0;
	int _advancing = 0;
	std::uint64_t _generation = 0; // bumped whenever the sequence is rewound or dropped
	Transition _transition = Transition::LINEAR;
	Ease _ease = Ease::IN_OUT;
	ProcessCallback _callback = ProcessCallback::IDLE;
	bool _parallel = false;
	bool _join_next = false;
	bool _chain_next = false;
	bool _done = false; // finished or killed: the next building call starts afresh
	bool _held = false; // paused or stopped
};

} // namespace engine
