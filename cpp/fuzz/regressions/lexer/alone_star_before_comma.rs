m!($($args)* ,);
