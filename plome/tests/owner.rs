//! The owner type at run time: its value keeps pointing into the cart's target wherever the
//! owner moves (boxes, growing vectors, other threads), every method keeps the cart, and the
//! value is always dropped before the cart, also when a closure or a drop panics. The tests
//! also run under valgrind and AddressSanitizer (scripts/test.sh), which see a value that
//! outlives its cart.

use std::panic::{self, AssertUnwindSafe};
use std::rc::Rc;
use std::sync::{Arc, Mutex};
use std::thread;

use plome::{Cart, Plome, Plomeable, SharedCart};

/// The events of one test, in order.
type Log = Arc<Mutex<Vec<String>>>;

fn events(log: &Log) -> Vec<String> {
    log.lock().unwrap().clone()
}

/// The data a cart owns: it says when it is dropped.
struct Tracked {
    name: String,
    log: Log,
}

impl Drop for Tracked {
    fn drop(&mut self) {
        self.log.lock().unwrap().push(format!("cart {}", self.name));
    }
}

/// A value borrowing from a `Tracked`: its drop reads the borrowed name, which would read freed
/// memory if the cart went first.
#[derive(Plomeable, Clone)]
struct Probe<'a> {
    cart: &'a Tracked,
    label: &'a str,
}

impl Drop for Probe<'_> {
    fn drop(&mut self) {
        let event = format!("value {} of {}", self.label, self.cart.name);
        self.cart.log.lock().unwrap().push(event);
    }
}

fn tracked(name: &str, log: &Log) -> Tracked {
    Tracked {
        name: name.to_owned(),
        log: Arc::clone(log),
    }
}

fn probe(cart: &Tracked) -> Probe<'_> {
    Probe {
        cart,
        label: &cart.name[..1],
    }
}

/// Makes an owner of a `Probe` with the cart `make_cart` returns, then lets `finish` end it.
fn drop_order<C, F>(
    make_cart: impl FnOnce(Tracked) -> C,
    target: F,
    finish: impl FnOnce(Plome<Probe<'static>, C>),
) -> Vec<String>
where
    C: Cart,
    F: for<'c> Fn(&'c C::Target) -> &'c Tracked,
{
    let log = Log::default();
    let owner = Plome::new(make_cart(tracked("ab", &log)), |cart| probe(target(cart)));
    finish(owner);
    events(&log)
}

#[test]
fn values_are_dropped_before_their_carts() {
    let in_order = ["value a of ab", "cart ab"];
    assert_eq!(drop_order(Box::new, |t| t, drop), in_order);
    assert_eq!(
        drop_order(|t| vec![t], |t: &[Tracked]| &t[0], drop),
        in_order
    );
    assert_eq!(drop_order(Rc::new, |t| t, drop), in_order);
    assert_eq!(drop_order(Arc::new, |t| t, drop), in_order);

    // Taking the cart back drops the value first; the cart comes back whole.
    let log = drop_order(
        Box::new,
        |t| t,
        |owner| {
            let cart = owner.into_cart();
            cart.log.lock().unwrap().push(format!("back {}", cart.name));
        },
    );
    assert_eq!(log, ["value a of ab", "back ab", "cart ab"]);

    // A map drops the old value (inside the closure) before the new one, then the cart.
    let log = drop_order(
        Box::new,
        |t| t,
        |owner| {
            let mapped = owner.map::<(u8, &'static str), _>(|value, cart| {
                (1, &cart.name[1..value.label.len() + 1])
            });
            assert_eq!(mapped.get(), &(1, "b"));
        },
    );
    assert_eq!(log, ["value a of ab", "cart ab"]);

    // A failed map drops the value, then the cart.
    let log = drop_order(
        Box::new,
        |t| t,
        |owner| {
            let failed = owner.try_map::<(), _, _>(|_, _| Err("refused"));
            assert!(matches!(failed, Err("refused")));
        },
    );
    assert_eq!(log, ["value a of ab", "cart ab"]);
}

#[test]
fn panics_still_drop_the_value_first_and_the_cart_once() {
    let log = Log::default();
    let cart = Box::new(tracked("cd", &log));
    let made = panic::catch_unwind(AssertUnwindSafe(|| {
        Plome::<Probe<'static>, _>::new(cart, |_| panic!("make failed"))
    }));
    assert!(made.is_err());
    assert_eq!(events(&log), ["cart cd"]);

    let log = Log::default();
    let owner: Plome<Probe<'static>, _> =
        Plome::new(Box::new(tracked("ef", &log)), |cart| probe(cart));
    let mapped = panic::catch_unwind(AssertUnwindSafe(|| {
        owner.map::<(), _>(|_, _| panic!("map failed"))
    }));
    assert!(mapped.is_err());
    assert_eq!(events(&log), ["value e of ef", "cart ef"]);

    let log = Log::default();
    let failed = Plome::<Probe<'static>, _>::try_new(Box::new(tracked("gh", &log)), |_| Err(7));
    assert!(matches!(failed, Err(7)));
    assert_eq!(events(&log), ["cart gh"]);
}

/// A value whose drop panics, after it has read what it borrows.
#[derive(Plomeable)]
struct PanicsOnDrop<'a>(&'a Tracked);

impl Drop for PanicsOnDrop<'_> {
    fn drop(&mut self) {
        let event = format!("value of {}", self.0.name);
        self.0.log.lock().unwrap().push(event);
        panic!("drop failed");
    }
}

#[test]
fn a_panicking_value_drop_still_drops_the_cart_after_it() {
    let log = Log::default();
    let owner: Plome<PanicsOnDrop<'static>, _> =
        Plome::new(Box::new(tracked("ij", &log)), |cart| PanicsOnDrop(cart));
    assert!(panic::catch_unwind(AssertUnwindSafe(|| drop(owner))).is_err());
    assert_eq!(events(&log), ["value of ij", "cart ij"]);
}

/// The words of a text, borrowed from it.
#[derive(Plomeable, Clone, Debug, PartialEq, Eq, PartialOrd, Ord, Hash)]
struct Words<'a> {
    words: Vec<&'a str>,
}

fn split(text: &str) -> Words<'_> {
    Words {
        words: text.split(' ').collect(),
    }
}

/// Checks that every word of `owner` lies inside its cart's target, which is where it was made.
fn check_in_place<C: Cart<Target = str>>(
    owner: &Plome<Words<'static>, C>,
    target: *const u8,
    expected: &[&str],
) {
    let text = owner.cart();
    assert_eq!(text.as_ptr(), target, "the target moved");
    let range = text.as_bytes().as_ptr_range();
    for word in &owner.get().words {
        assert!(range.contains(&word.as_ptr()) || word.is_empty());
    }
    assert_eq!(owner.get().words, expected);
}

fn moved_around<C: Cart<Target = str>>(cart: C) {
    let expected = ["moved", "around", "a", "lot"];
    let owner = Plome::<Words<'static>, C>::new(cart, split);
    let target = owner.cart().as_ptr();
    check_in_place(&owner, target, &expected);

    let boxed = Box::new(owner);
    check_in_place(&boxed, target, &expected);
    // Moving an element between two vectors that are alive at once puts it somewhere else.
    let mut owners = vec![*boxed];
    for capacity in [1, 16, 1024] {
        let mut other = Vec::with_capacity(capacity);
        other.push(owners.pop().unwrap());
        assert_ne!(other.as_ptr(), owners.as_ptr());
        owners = other;
        check_in_place(&owners[0], target, &expected);
    }
    let owner = owners.swap_remove(0);
    check_in_place(&owner, target, &expected);
}

#[test]
fn values_keep_pointing_into_carts_that_move() {
    moved_around(String::from("moved around a lot"));
    moved_around(Box::<str>::from("moved around a lot"));
    moved_around(Rc::<str>::from("moved around a lot"));
    moved_around(Arc::<str>::from("moved around a lot"));
    moved_around::<&'static str>("moved around a lot");
}

#[test]
fn owners_cross_threads_and_clones_share_an_arc_cart() {
    let text = "shared between threads";
    let owner = Plome::<Words<'static>, Arc<str>>::new(Arc::from(text), split);
    let target = owner.cart().as_ptr() as usize;
    let clones: Vec<_> = (0..4).map(|_| owner.clone()).collect();
    assert!(clones.iter().all(|clone| clone == &owner));
    // The original goes first; the clones keep the target alive.
    drop(owner);
    let expected = ["shared", "between", "threads"];
    let threads: Vec<_> = clones
        .into_iter()
        .map(|clone| thread::spawn(move || check_in_place(&clone, target as *const u8, &expected)))
        .collect();
    for thread in threads {
        thread.join().unwrap();
    }

    // A unique cart moves to the other thread with its value.
    let owner = Plome::<Words<'static>, String>::new(text.to_owned(), split);
    let target = owner.cart().as_ptr() as usize;
    let back = thread::spawn(move || {
        check_in_place(&owner, target as *const u8, &expected);
        owner
    });
    check_in_place(&back.join().unwrap(), target as *const u8, &expected);

    // Every clone's value is dropped before the one target, which goes with the last clone.
    let log = Log::default();
    let owner: Plome<Probe<'static>, _> =
        Plome::new(Arc::new(tracked("kl", &log)), |cart| probe(cart));
    let threads: Vec<_> = (0..3)
        .map(|_| {
            let clone = owner.clone();
            thread::spawn(move || drop(clone))
        })
        .collect();
    drop(owner);
    for thread in threads {
        thread.join().unwrap();
    }
    assert_eq!(
        events(&log),
        ["value k of kl"; 4]
            .into_iter()
            .chain(["cart kl"])
            .collect::<Vec<_>>()
    );
}

#[test]
fn edits_and_clones_see_the_value_through_its_view() {
    let mut owner = Plome::<Words<'static>, Rc<str>>::new(Rc::from("b a c"), split);
    let copy = owner.clone();
    owner.edit(|words| {
        words.words.sort();
        words.words.push("static");
    });
    assert_eq!(owner.get().words, ["a", "b", "c", "static"]);
    assert_eq!(copy.get().words, ["b", "a", "c"]);
    assert!(copy > owner);
    assert_eq!(
        format!("{copy:?}"),
        r#"Plome(Words { words: ["b", "a", "c"] })"#
    );
    let same_cart = copy.into_cart();
    assert!(Rc::ptr_eq(&same_cart, &owner.into_cart()));

    let unborrowed = Plome::from_static(Words {
        words: vec!["static"],
    });
    assert_eq!(unborrowed.clone().get().words, ["static"]);
}

/// While owners borrow a shared cart, a clone of it held elsewhere can change the target only by
/// copying it: the owners and their clones count as owners of the allocation.
fn outside_clone_copies_before_changing<C: SharedCart<Target = String>>(
    cart: C,
    get_mut: fn(&mut C) -> Option<&mut String>,
    make_mut: fn(&mut C) -> &mut String,
) {
    let mut outside = cart.clone();
    let owner = Plome::<Words<'static>, C>::new(cart, |text| split(text));
    let copy = owner.clone();
    assert!(get_mut(&mut outside).is_none());
    let changed = make_mut(&mut outside);
    changed.push_str(" changed");
    assert_eq!(changed, "kept as it is changed");
    assert_eq!(owner.get().words, ["kept", "as", "it", "is"]);
    assert_eq!(owner.cart().as_ptr(), copy.cart().as_ptr());

    let mut back = owner.into_cart();
    assert!(
        get_mut(&mut back).is_none(),
        "the clone still borrows the target"
    );
    assert_eq!(copy.get().words, ["kept", "as", "it", "is"]);
    drop(copy);
    assert_eq!(
        get_mut(&mut back).map(|text| text.as_str()),
        Some("kept as it is")
    );
}

#[test]
fn shared_carts_cannot_be_changed_through_a_clone_while_borrowed() {
    outside_clone_copies_before_changing(
        Rc::new(String::from("kept as it is")),
        Rc::get_mut,
        Rc::make_mut,
    );
    outside_clone_copies_before_changing(
        Arc::new(String::from("kept as it is")),
        Arc::get_mut,
        Arc::make_mut,
    );
}

#[test]
fn empty_and_zero_sized_carts_come_back_whole() {
    let empty = Plome::<&'static str, String>::new(String::new(), |text| text);
    assert_eq!(*empty.get(), "");
    let back = empty.into_cart();
    assert_eq!((back.len(), back.capacity()), (0, 0));

    let reserved = Plome::<&'static str, String>::new(String::with_capacity(64), |text| text);
    assert!(reserved.into_cart().capacity() >= 64);

    let units = Plome::<&'static [()], Vec<()>>::new(vec![(); 3], |units| &units[1..]);
    assert_eq!(units.get().len(), 2);
    assert_eq!(units.into_cart().len(), 3);

    let boxed = Plome::<&'static [u8], Box<[u8]>>::new(Box::new([]), |bytes| bytes);
    assert!(boxed.get().is_empty());
}
